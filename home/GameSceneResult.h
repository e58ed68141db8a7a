#pragma once
// The popup that ends a won normal level: the level number, the coin reward
// with the talent bonus on it, the reward multiplied for a rewarded video or
// the plain one through a late no-thanks button, the next weapon to unlock,
// and the promotion card. Whichever button pays, the coins are added, the
// level's end reported and, 1 s later, the popup handed to the continue
// callback.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class GameSceneResult final : public PopupPanel {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(titleBg)
  CC_NODE(title)
  CC_ENGINE_COMPONENT(title, Text)
  CC_NODE(rewardNode)
  CC_NODE(gold)
  CC_NODE(talentAddition)
  CC_ENGINE_COMPONENT(talentAddition, Text)
  CC_NODE(goldRewardCount)
  CC_ENGINE_COMPONENT(goldRewardCount, Text)
  CC_NODE(goldIcon)
  CC_NODE(recommend)
  CC_NODE(recommendWeapon)
  CC_NODE(weaponName)
  CC_ENGINE_COMPONENT(weaponName, Text)
  CC_NODE(light)
  CC_ENGINE_COMPONENT(light, Image)
  CC_NODE(recommendIcon)
  CC_ENGINE_COMPONENT(recommendIcon, Image)
  CC_NODE(unlockProgress)
  CC_ENGINE_COMPONENT(unlockProgress, Image)
  CC_NODE(weaponUnlockDescription)
  CC_ENGINE_COMPONENT(weaponUnlockDescription, Text)
  CC_NODE(comingsoon)
  CC_NODE(get)
  CC_COMPONENT(get, CustomButton)
  CC_NODE(multiple)
  CC_ENGINE_COMPONENT(multiple, Text)
  CC_NODE(multipleRewardCount)
  CC_ENGINE_COMPONENT(multipleRewardCount, Text)
  CC_NODE(multipleGoldIcon)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)
  CC_NODE(MoreGameTemplate)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/GameSceneResult";

  // Handed the popup once a reward has been paid; set by Create after Init.
  std::function<void(PopupPanel*)> onEnterNextLevel;
  // The plain coin reward and the video's multiple.
  int32_t mRewardCount = 0;
  int32_t mMultiple = 1;
  float mGameTime = 0;
  int32_t mContinueTimes = 0;
  int32_t mDefeatPlayerCount = 0;
  int32_t mSkillCastTimes = 0;

  // Under parent. A screen that cannot open (logged) pays the plain reward
  // and hands on none at once, so the won level goes on.
  static void Create(engine::Transform* parent, float gameTime, int32_t continueTimes, int32_t defeatPlayerCount,
                     int32_t skillCastTimes, std::function<void(PopupPanel*)> onEnterNextLevel);

  // What both result screens show alike: the level's coin reward times the
  // talent coin factor, truncated; the talent bonus label; and the no-thanks
  // button's late pop-in.
  static int32_t CoinReward();
  static std::string TalentAdditionText();
  static void PopInLate(engine::Transform* nothanks);

  void Init(float gameTime, int32_t continueTimes, int32_t defeatPlayerCount, int32_t skillCastTimes);
  void ResetRecommend();
  // Pays multiple times the plain reward, once, and moves on 1 s later.
  void GetRewards(int32_t multiple);
  // The buttons wait for the video's answer.
  void OnClickGet();
  void OnClickNoThanks();
  void OnEnterNextLevel();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  bool HasBoundNodes();
  // The weapon that unlocks with the next level draws the eye.
  void RevealRecommend();

  bool mPaid = false;
};
