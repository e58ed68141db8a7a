#pragma once
// A windmill in the map: each accepted hit spins its rotor faster and pays
// a scene reward; the last one pays the big reward and shows its end effect.
#include <cstdint>
#include <string>

#include "combat/InteractiveObject.h"
#include "data/RowMap.h"
#include "data/tables/SceneRewardTemplate.h"
#include "engine/core/Event.h"

class InteractiveWindmill : public InteractiveObject {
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
  engine::Ref<engine::Transform> flabellum;  // the rotor
  float maxRpm = 60;  // turns per minute after the last hit
  engine::Ref<engine::GameObject> endEffect;  // shown after the last hit

  bool canComboHit() const override;
  void Awake() override;
  void BeAttack(int32_t ATK) override;

 private:
  void Spin();
  static const bool kResetRegistered;
};
