#pragma once
// The popup that ends a won bonus level: coins (with the talent bonus) and
// gems together, both multiplied by 5 for a rewarded video or plain through
// a late no-thanks button, and the promotion card. Whichever button pays,
// the currencies are added, the level's end reported and, 1 s later, the
// popup handed to the continue callback.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/PopupPanel.h"

class GameSceneBonusResult final : public PopupPanel {
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(titleBg)
  CC_NODE(rewardNode)
  CC_NODE(talentAddition)
  CC_ENGINE_COMPONENT(talentAddition, Text)
  CC_NODE(goldRewardCount)
  CC_ENGINE_COMPONENT(goldRewardCount, Text)
  CC_NODE(goldIcon)
  CC_NODE(gemRewardCount)
  CC_ENGINE_COMPONENT(gemRewardCount, Text)
  CC_NODE(gemIcon)
  CC_NODE(getfree)
  CC_COMPONENT(getfree, CustomButton)
  CC_NODE(multiple)
  CC_ENGINE_COMPONENT(multiple, Text)
  CC_NODE(multipleGoldIcon)
  CC_NODE(multipleGemIcon)
  CC_NODE(nothanks)
  CC_ENGINE_COMPONENT(nothanks, CanvasGroup)
  CC_COMPONENT(nothanks, CustomButton)
  CC_NODE(MoreGameTemplate)

 public:
  static constexpr const char* kTemplate = "UI/Prefabs/GameSceneBonusResult";
  // Fixed, whatever the remote multiple of the level result says.
  static constexpr int32_t kMultiple = 5;

  // Handed the popup once a reward has been paid; set by Create after Init.
  std::function<void(PopupPanel*)> onEnterNextLevel;
  int32_t mGoldRewardCount = 0;
  int32_t mGemRewardCount = 0;
  int32_t mMultiple = kMultiple;
  float mGameTime = 0;
  int32_t mContinueTimes = 0;
  int32_t mDefeatPlayerCount = 0;
  int32_t mSkillCastTimes = 0;

  // Under parent. A screen that cannot open (logged) pays the plain rewards
  // and hands on none at once, so the won level goes on.
  static void Create(engine::Transform* parent, float gameTime, int32_t continueTimes, int32_t defeatPlayerCount,
                     int32_t skillCastTimes, std::function<void(PopupPanel*)> onEnterNextLevel);

  void Init(float gameTime, int32_t continueTimes, int32_t defeatPlayerCount, int32_t skillCastTimes);
  // Pays multiple times both rewards, once, and moves on 1 s later.
  void GetRewards(int32_t multiple);
  // The buttons wait for the video's answer.
  void OnClickGet();
  void OnClickNoThanks();
  void OnEnterNextLevel();

  void Awake() override;
  std::vector<engine::Transform*> popupTransforms() override;

 private:
  static int32_t LevelGemReward();
  bool HasBoundNodes();

  bool mPaid = false;
};
