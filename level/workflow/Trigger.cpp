/*
 * Starts a stage by entering it and making it active; on exit it clears the subtree before
 * listeners hear of the end.
 */
#include "level/workflow/Trigger.h"

#include "engine/core/ClassRegistry.h"
#include "level/workflow/Runtime.h"

namespace BehaviorWorkflow {

void Trigger::Play() {
  ProcessEnter();
  Runtime::instance()->active = this;
}

void Trigger::OnExit() {
  Clear();
  onExit.Raise(this);
}

ENGINE_REGISTER_CLASS_AS(Trigger, Node, "BehaviorWorkflow.Trigger", BehaviorWorkflow_Trigger) {}

}  // namespace BehaviorWorkflow
