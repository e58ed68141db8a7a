/*
 * Entering plays one fixed state on the target animator, with an optional sound at the node's own
 * position, and the update reports completion once that state has played through.
 */
#include "level/workflow/AnimationObject.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace BehaviorWorkflow {

void AnimationObject::OnEnter() {
  if (target)
    target->Play(kState);
  else
    engine::Log::Error("AnimationObject '{}' has no animator to play", gameObject()->name());
  if (!soundKey.empty()) GameManager::PlayEffect3D(soundKey, transform()->position());
}

bool AnimationObject::OnUpdate(float) {
  // Without an animator there is nothing to wait for, so the node does not hold up the script.
  if (!target) return true;
  const engine::AnimatorStateInfo info = target->GetCurrentAnimatorStateInfo(0);
  // The name is checked too, since the animator may still report an earlier state whose time has
  // already passed 1.
  return info.IsName(kState) && info.normalizedTime >= 1;
}

ENGINE_REGISTER_CLASS_AS(AnimationObject, Dependency, "BehaviorWorkflow.AnimationObject",
                         BehaviorWorkflow_AnimationObject) {
  c.Field("target", &AnimationObject::target);
  c.Field("soundKey", &AnimationObject::soundKey);
}

}  // namespace BehaviorWorkflow
