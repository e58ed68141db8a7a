/*
 * Searches from the main camera afresh on each call and caches nothing; without a main camera the
 * result is null.
 */
#include "level/workflow/CameraRig.h"

#include "combat/TargetFollowing.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace BehaviorWorkflow {

TargetFollowing* CameraRig() {
  engine::Camera* camera = engine::Camera::main();
  return camera ? camera->gameObject()->GetComponentInParent<TargetFollowing>(true) : nullptr;
}

}  // namespace BehaviorWorkflow
