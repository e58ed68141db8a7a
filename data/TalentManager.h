#pragma once
// The talents of the root row, in table order, and the number of draws
// made, which picks the coin price of the next draw (the last price row
// applies once all are used). A draw picks among the talents the talent
// page shows; the page runs it.
#include <memory>
#include <span>
#include <vector>

#include "data/TalentData.h"
#include "data/tables/TalentLotteryTimesTemplate.h"

class TalentManager {
 public:
  static TalentManager& instance();

  // Reads the draw count and makes one record per talent; owned talents
  // register their units. A second call replaces the records and their units.
  void Init();

  const std::vector<std::unique_ptr<TalentData>>& talentDatas() const { return mTalentDatas; }
  int32_t lotteryTimes() const { return mLotteryTimes; }
  // The number of price rows.
  int32_t maxLotteryTimes() const;
  // The price row of the next draw; none when the root row lists none.
  RowRef<TalentLotteryTimesTemplate> currentLotteryTimesTemplate() const;
  // The talent page's cells, which show the first talents of the list.
  static constexpr size_t kShownTalents = 8;
  // The talents a draw picks among: those the page shows.
  std::span<const std::unique_ptr<TalentData>> shownTalents() const;
  // A draw is left and can win something: some shown talent has a weight.
  bool canDraw() const;
  // The index among the shown talents of the one a draw wins, drawn by
  // weight; -1 when none can be won.
  int32_t PickDraw() const;
  // Counts one draw, up to maxLotteryTimes.
  void DrawLottery();
  // Reads the draw count and every talent's state from the store again.
  void ReadStored();

 private:
  int32_t mLotteryTimes = 0;
  std::vector<std::unique_ptr<TalentData>> mTalentDatas;
};
