/*
 * Acts once in OnEnter and completes on its first update, so sub-nodes enter without waiting for a
 * tween to end.
 */
#include "level/workflow/KinetraPlay.h"

#include <vector>

#include "engine/core/ClassRegistry.h"
#include "engine/tween/TweenAnimation.h"

namespace BehaviorWorkflow {

void KinetraPlay::OnEnter() {
  if (!target) return;
  // Without withChildren the tweens on the object itself are still all taken, not just the first;
  // an object without tweens leaves the loop empty.
  const std::vector<engine::TweenAnimation*> animations =
      withChildren ? target->GetComponentsInChildren<engine::TweenAnimation>(true)
                   : target->GetComponents<engine::TweenAnimation>();
  for (engine::TweenAnimation* animation : animations) {
    if (mode == PlayMode::play)
      animation->Play();
    else
      animation->Kill();
  }
}

ENGINE_REGISTER_CLASS_AS(KinetraPlay, Dependency, "BehaviorWorkflow.KinetraPlay", BehaviorWorkflow_KinetraPlay) {
  c.Field("mode", &KinetraPlay::mode);
  c.Field("target", &KinetraPlay::target);
  c.Field("withChildren", &KinetraPlay::withChildren);
}

}  // namespace BehaviorWorkflow
