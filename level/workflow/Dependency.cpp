/*
 * Registers Dependency under Node and adds no fields of its own.
 */
#include "level/workflow/Dependency.h"

#include "engine/core/ClassRegistry.h"

namespace BehaviorWorkflow {

ENGINE_REGISTER_CLASS_AS(Dependency, Node, "BehaviorWorkflow.Dependency", BehaviorWorkflow_Dependency) {}

}  // namespace BehaviorWorkflow
