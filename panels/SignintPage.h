#pragma once
// The daily sign-in popup: a window of seven days of the sign-in table, the
// day's reward taken once per local calendar day (once, multiplied after a
// video, or a weapon), and a countdown to the next local midnight between
// takes.
#include <cstdint>
#include <vector>

#include "data/RowMap.h"
#include "data/tables/SigninTemplate.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "panels/SignintPageItem.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class SignintPage final : public PopupPanel {
  CC_NODE(content)
  CC_NODE(takeGetfree)
  CC_COMPONENT(takeGetfree, CustomButton)
  CC_NODE(multipleGoldIcon)
  CC_NODE(multipleGemIcon)
  CC_NODE(multiple)
  CC_ENGINE_COMPONENT(multiple, Text)
  CC_NODE(takeWeapon)
  CC_COMPONENT(takeWeapon, CustomButton)
  CC_NODE(take)
  CC_COMPONENT(take, CustomButton)
  CC_NODE(cannotTake)
  CC_ENGINE_COMPONENT(cannotTake, Text)
  CC_NODE(close)
  CC_COMPONENT(close, CustomButton)

 public:
  static constexpr int32_t kWindowDays = 7;

  // The cell and row of the day to take, and the row shown in the first cell.
  engine::Ref<SignintPageItem> mCurrentItem;
  RowRef<SigninTemplate> mCurrentReward;
  int32_t mStartSigninIndex = 0;

  // None, without a page, while the sign-in table cannot fill a window
  // (fewer than seven days, or a day naming no row); that is logged once.
  static SignintPage* Create(engine::Transform* parent);

  // The take buttons while a take is due, else the countdown, refreshed
  // every second.
  void RefreshState();
  // Pays the day's gems, else its coins, times multiple, and closes soon after.
  void TakeRewards(int32_t multiple);
  void OnClickTake();
  // The buttons stay disabled until the video answers: a second tap cannot
  // start a second video, nor close the page under a paying one.
  void OnClickTakeGetfree();
  void OnClickTakeWeapon();
  void RemoveBtnEvents();

  void Awake() override;

 private:
  bool HasBoundNodes();
  std::vector<CustomButton*> buttons();
  void DrawWindow();
  // Gets and equips the day's weapon; a weapon its shop does not list is
  // logged and grants nothing.
  void GrantDayWeapon() const;
  // The day is counted, so it cannot be taken twice.
  static void CountTake();
  static bool TableFillsWindow();

  static bool sUnusableTableLogged;
  static const bool kResetRegistered;
};
