#pragma once
// The camera rig the level script points and retunes: the TargetFollowing
// on the main camera or one of its ancestors; none without one.
class TargetFollowing;

namespace BehaviorWorkflow {

TargetFollowing* CameraRig();

}  // namespace BehaviorWorkflow
