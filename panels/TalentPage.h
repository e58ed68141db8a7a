#pragma once
// The talent page: eight talent cells, the details of the selected talent,
// the coin-paid lottery and the upgrade by video. A draw picks its winner by
// weight at the tap and runs a highlight over the cells that slows before
// it lands; the coins are taken together with the prize at the landing, so
// a page that goes away mid-draw neither pays nor draws. A draw that can win
// nothing (every shown talent at its top level) is not offered.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "panels/TalentPageItem.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class TalentPage final : public PopupPanel {
  CC_ROOT(TalentPage)
  CC_NODE(TalentDescriptionNode)
  CC_NODE(TalentDetails)
  CC_NODE(TalentName)
  CC_ENGINE_COMPONENT(TalentName, Text)
  CC_NODE(TalentDesc)
  CC_ENGINE_COMPONENT(TalentDesc, Text)
  CC_NODE(Talentbg)
  CC_NODE(Talenticon)
  CC_ENGINE_COMPONENT(Talenticon, Image)
  CC_NODE(TalentLevel)
  CC_ENGINE_COMPONENT(TalentLevel, Text)
  CC_NODE(upgrade)
  CC_COMPONENT(upgrade, CustomButton)
  CC_NODE(talentMaxLevel)
  CC_ENGINE_COMPONENT(talentMaxLevel, Text)
  CC_NODE(lottery)
  CC_COMPONENT(lottery, CustomButton)
  CC_NODE(lotterybg)
  CC_ENGINE_COMPONENT(lotterybg, Image)
  CC_NODE(lotteryCost)
  CC_ENGINE_COMPONENT(lotteryCost, Text)
  CC_NODE(lotterymax)
  CC_NODE(close)
  CC_COMPONENT(close, CustomButton)
  CC_NODE(eventCover)

 public:
  float drawLotteryTickInterval = 0.1f;
  // Laps added to the highlight's way from its start cell to the winner.
  int32_t drawLotteryMinRoundNumber = 3;

  // Under parent; none (logged) when the template cannot be made.
  static TalentPage* Create(engine::Transform* parent);

  TalentPageItem* selectedItem() const { return mSelectedItem.Get(); }
  void SetSelectedItem(TalentPageItem* item);
  const std::vector<engine::Ref<TalentPageItem>>& talentPageItems() const { return mTalentPageItems; }
  // Whether a draw runs, from its tap to its landing.
  bool drawing() const { return mDrawLotteryTickTimes > 0; }

  void RefreshLotteryState();
  void ShowSelectedItemDetails();

  void OnClickDrawLottery();
  void OnClickUpgrade();
  void OnClickGettedItem(TalentPageItem* sender);
  void OnCoinChanged(int32_t count);
  void OnGemChanged(int32_t count);
  void OnDrawLotteryTick();

  void Awake() override;
  void OnDestroy() override;

 private:
  void BindCells();
  void Land();
  void PlayUpgradeEffect();

  engine::Ref<TalentPageItem> mSelectedItem;
  std::vector<engine::Ref<TalentPageItem>> mTalentPageItems;
  int32_t mDrawLotteryIndex = 0;
  int32_t mDrawLotteryTickTimes = 0;
  // The price agreed at the tap, taken at the landing.
  int32_t mDrawLotteryCost = 0;
};
