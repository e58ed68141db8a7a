/*
 * Setup puts the object in the reverse of the configured state and entering applies that state, so
 * the change shows only on entry.
 */
#include "level/workflow/Active.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace BehaviorWorkflow {

void Active::OnSetup() { gameObject()->SetActive(!active); }

void Active::OnEnter() { gameObject()->SetActive(active); }

ENGINE_REGISTER_CLASS_AS(Active, Dependency, "BehaviorWorkflow.Active", BehaviorWorkflow_Active) {
  c.Field("active", &Active::active);
}

}  // namespace BehaviorWorkflow
