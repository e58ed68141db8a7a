#pragma once
// The talents of the root row, in table order, and the number of draws
// made, which picks the coin price of the next draw (the last price row
// applies once all are used). The draw itself belongs to the talent page.
#include <memory>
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
  // A draw is left and can win something: some talent has a weight.
  bool canDraw() const;
  // Counts one draw, up to maxLotteryTimes.
  void DrawLottery();
  // Reads the draw count and every talent's state from the store again.
  void ReadStored();

 private:
  int32_t mLotteryTimes = 0;
  std::vector<std::unique_ptr<TalentData>> mTalentDatas;
};
