#pragma once
// Wakes a switch prop and waits until the player's fire has made it active.
#include "combat/InteractiveSwitchTrigger.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class SwitchTrigger : public Dependency {
 public:
  engine::Ref<InteractiveSwitchTrigger> target;

 protected:
  void OnEnter() override;
  // Without its switch the node completes, so the level goes on.
  bool OnUpdate(float) override;
};

}  // namespace BehaviorWorkflow
