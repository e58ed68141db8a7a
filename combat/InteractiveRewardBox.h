#pragma once
// A reward box in the map: each accepted hit jolts it and pays a scene
// reward; the last one opens it and pays the big reward.
#include <cstdint>
#include <string>

#include "combat/InteractiveObject.h"
#include "data/RowMap.h"
#include "data/tables/SceneRewardTemplate.h"
#include "engine/core/Event.h"

class InteractiveRewardBox : public InteractiveObject {
 public:
  // The reward of an accepted hit and where to show it.
  static engine::Event<RowRef<SceneRewardTemplate>, engine::Transform*> onRewardsGetted;

  int32_t maxHitTimes = 8;
  float minHitInterval = 0.1f;  // s between two accepted hits
  std::string genericSoundKey;  // 2D; empty for none
  std::string endSoundKey;  // 2D, the last hit; empty for none
  engine::Ref<engine::Transform> rewardsPoint;
  std::string genericSceneRewardKey = "1001";
  std::string superSceneRewardKey = "2001";  // the last hit's
  int32_t mHitTimes = 0;
  float mLastHitTime = 0;

  bool canComboHit() const override;
  void BeAttack(int32_t ATK) override;

 private:
  void Jolt();
  void Open();
  static const bool kResetRegistered;
};
