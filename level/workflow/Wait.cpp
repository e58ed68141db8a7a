/*
 * Counts the authored field itself down by frame time and completes once it is below zero, not at
 * exactly zero.
 */
#include "level/workflow/Wait.h"

#include "engine/core/ClassRegistry.h"

namespace BehaviorWorkflow {

bool Wait::OnUpdate(float deltaTime) {
  waitingSeconds -= deltaTime;
  return waitingSeconds < 0;
}

ENGINE_REGISTER_CLASS_AS(Wait, Dependency, "BehaviorWorkflow.Wait", BehaviorWorkflow_Wait) {
  c.Field("waitingSeconds", &Wait::waitingSeconds, {0, kLongestSeconds, 2});
}

}  // namespace BehaviorWorkflow
