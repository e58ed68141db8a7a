#pragma once
// Retunes the camera rig's offset and base yaws, set or added, and lets the
// camera glide to the new pose.
#include "combat/TargetFollowing.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class FollowCameraAdjust : public Dependency {
 public:
  TargetFollowing::Coordinate coordinate = TargetFollowing::Coordinate::local;
  bool isRelativeFollowing = true;
  engine::Vector3 following{0, 0, 0};
  bool isRelativeBaseYawX = true;
  float baseYawX = 0;  // degrees
  bool isRelativeBaseYawY = true;
  float baseYawY = 0;  // degrees
  float duration = 2;  // s the rig's smoothness takes to ramp back up

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override { return true; }
};

}  // namespace BehaviorWorkflow
