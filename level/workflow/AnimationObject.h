#pragma once
// Plays an animator's "active" state and waits until it has played through.
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class AnimationObject : public Dependency {
 public:
  // The state it plays, and waits for, on the base layer.
  static constexpr const char* kState = "active";

  engine::Ref<engine::Animator> target;
  std::string soundKey;  // positional, at the node; empty for none

 protected:
  void OnEnter() override;
  // Without its animator the node completes, so the level goes on.
  bool OnUpdate(float) override;
};

}  // namespace BehaviorWorkflow
