/*
 * Registers GraphicRaycaster as a Behaviour with no properties of its own.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(GraphicRaycaster, Behaviour) {}

}  // namespace engine
