#pragma once
// The revive popup that opens when the hero dies: it offers the coins earned
// so far (raised by the talent gold bonus), which every way out pays, and a
// revive, free once per installation and after that for a rewarded video.
// A 12 s countdown declines on its own; declining reloads the level.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class GameSceneContinue final : public PopupPanel {
  CC_NODE(bg)
  CC_NODE(titleBg)
  CC_NODE(rewardBg)
  CC_NODE(talentAddition)
  CC_ENGINE_COMPONENT(talentAddition, Text)
  CC_NODE(goldRewardCount)
  CC_ENGINE_COMPONENT(goldRewardCount, Text)
  CC_NODE(goldIcon)
  CC_NODE(revive)
  CC_COMPONENT(revive, CustomButton)
  CC_NODE(reviveText)
  CC_ENGINE_COMPONENT(reviveText, Text)
  CC_NODE(adsIcon)
  CC_NODE(countdownBg)
  CC_NODE(countdown)
  CC_ENGINE_COMPONENT(countdown, Image)
  CC_NODE(nothanks)
  CC_COMPONENT(nothanks, CustomButton)

 public:
  using Callback = std::function<void(const std::string& choice)>;

  static constexpr float kCountdownSeconds = 12;
  // Every choice that fails the level (it is played again).
  static engine::Event<GameSceneContinue*> onLevelFailed;

  // The popup under parent, initialised; none when its template is missing.
  static GameSceneContinue* Create(engine::Transform* parent, int32_t goldRewardCount, Callback continueCallback,
                                   Callback trackCallback);

  // True while the installation's free revive is unused; writing saves at once.
  static bool sFirstContinue();
  static void SetSFirstContinue(bool value);

  Callback onContinue;  // called with the choice of a revive, after the popup is asked to go
  Callback onTrack;     // called first on every choice
  int32_t mGoldRewardCount = 0;

  void Init(int32_t goldRewardCount, Callback continueCallback, Callback trackCallback);
  void OnClickRevive();
  void OnClickNoThanks();
  void OnCountdownOver();
  // The end of every choice: reports, pays, and reloads the level or calls back.
  void GetRewards(const std::string& behavior, bool resetGame, const Callback& callback);

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  bool HasBoundNodes();
  void SetButtonsEnabled(bool enabled);
  void Finish(const std::string& choice);

  engine::TweenPtr mCountdownTween;
  static const bool kResetRegistered;
};
