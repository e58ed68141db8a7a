/*
 * Wakes the switch on entry, then polls its state on every update. A missing switch is logged at
 * entry.
 */
#include "level/workflow/SwitchTrigger.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace BehaviorWorkflow {

void SwitchTrigger::OnEnter() {
  if (target)
    target->SetState(InteractiveSwitchTrigger::State::wake);
  else
    engine::Log::Error("SwitchTrigger '{}' has no switch to wake", gameObject()->name());
}

// A switch that goes away during the wait ends it too.
bool SwitchTrigger::OnUpdate(float) { return !target || target->state() == InteractiveSwitchTrigger::State::active; }

ENGINE_REGISTER_CLASS_AS(SwitchTrigger, Dependency, "BehaviorWorkflow.SwitchTrigger", BehaviorWorkflow_SwitchTrigger) {
  c.Field("target", &SwitchTrigger::target);
}

}  // namespace BehaviorWorkflow
