#pragma once
// Takes the hero to a turret once its enemy gunner is gone, offers the
// better turret, seats the hero and points the camera along the barrel
// until the authored turret stage (onEnterBattery) is over; then puts the
// hero back on the ground.
#include <cstdint>
#include <string>

#include "combat/InteractiveBattery.h"
#include "combat/TargetFollowing.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class Battery : public Dependency {
 public:
  enum class State : int32_t { wait = 0, moving = 1, upgrade = 2, upgradeWaiting = 3, enter = 4, enterOver = 5 };

  engine::Ref<InteractiveBattery> target;
  bool hasEnemy = true;                     // the turret starts with an enemy gunner
  engine::Ref<Dependency> onMoveToBattery;  // none: nothing enters
  // Entered when the hero sits down; a missing one counts as a stage with nothing in it.
  engine::Ref<Dependency> onEnterBattery;
  std::string upgradedBatteryResPath = "Entities/MapElement/Interactive/battery002";
  float mLastCameraSmoothness = 0;
  State mCurrentState = State::wait;
  engine::Ref<TargetFollowing> mTargetFollowing;

  // The answer of the upgrade offer.
  void OnUpgrade(bool upgraded);
  void OnDelayHitFloor();

 protected:
  void OnSetup() override;
  void OnEnter() override;
  bool OnUpdate(float) override;
  void OnResume() override;
  void OnExit() override;

 private:
  void Sit();
  bool TurretStageOver() const;
};

}  // namespace BehaviorWorkflow
