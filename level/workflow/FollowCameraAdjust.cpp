/*
 * Writes the whole pose to the rig in OnEnter and completes on its first update, while the rig
 * goes on gliding; without a rig nothing changes.
 */
#include "level/workflow/FollowCameraAdjust.h"

#include "engine/core/ClassRegistry.h"
#include "level/workflow/CameraRig.h"

namespace BehaviorWorkflow {

void FollowCameraAdjust::OnEnter() {
  TargetFollowing* rig = CameraRig();
  if (!rig) return;
  rig->coordinate = coordinate;
  rig->following = isRelativeFollowing ? rig->following + following : following;
  // Relative values add to what the rig holds now, so nodes build on one another: 20 on the rig
  // and 10 here give 30, absolute just 10.
  rig->baseYawX = isRelativeBaseYawX ? rig->baseYawX + baseYawX : baseYawX;
  rig->baseYawY = isRelativeBaseYawY ? rig->baseYawY + baseYawY : baseYawY;
  rig->ResetSmoothness(duration);
}

ENGINE_REGISTER_CLASS_AS(FollowCameraAdjust, Dependency, "BehaviorWorkflow.FollowCameraAdjust",
                         BehaviorWorkflow_FollowCameraAdjust) {
  c.Field("coordinate", &FollowCameraAdjust::coordinate);
  c.Field("isRelativeFollowing", &FollowCameraAdjust::isRelativeFollowing);
  c.Field("following", &FollowCameraAdjust::following);
  c.Field("isRelativeBaseYawX", &FollowCameraAdjust::isRelativeBaseYawX);
  // Bounds the authored number, not the sum made in OnEnter.
  c.Field("baseYawX", &FollowCameraAdjust::baseYawX, {-90, 90});
  c.Field("isRelativeBaseYawY", &FollowCameraAdjust::isRelativeBaseYawY);
  c.Field("baseYawY", &FollowCameraAdjust::baseYawY, {-360, 360});
  c.Field("duration", &FollowCameraAdjust::duration, {0, 60, 2});
}

}  // namespace BehaviorWorkflow
