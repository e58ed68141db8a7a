/*
 * Registers the column layout class, with no properties of its own.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup) {}

}  // namespace engine
