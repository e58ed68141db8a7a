/*
 * Registers the row layout group class, adding no properties of its own.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

}  // namespace engine
