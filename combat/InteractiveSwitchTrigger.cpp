/*
 * Registers the abstract switch base under InteractiveObject, with no fields.
 */
#include "combat/InteractiveSwitchTrigger.h"

#include "engine/core/ClassRegistry.h"

ENGINE_REGISTER_CLASS(InteractiveSwitchTrigger, InteractiveObject) {}
