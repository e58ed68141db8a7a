#pragma once
// Walks the hero onto a moving platform, starts it and lets the hero ride
// along until the platform has reached its end.
#include <cstdint>

#include "combat/InteractiveMovementPlatform.h"
#include "combat/TargetFollowing.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class MovementPlatform : public Dependency {
 public:
  enum class State : int32_t { idle = 0, playerMoving = 1, reachPlatform = 2, platformMoving = 3, completed = 4 };

  engine::Ref<InteractiveMovementPlatform> target;
  engine::Ref<Dependency> onReached;  // entered when the hero stands on the platform; may be none
  engine::Ref<TargetFollowing> mTargetFollowing;
  State mState = State::idle;

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override;
  void OnResume() override;
};

}  // namespace BehaviorWorkflow
