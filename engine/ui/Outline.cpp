#include "engine/ui/Outline.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Outline, Shadow) {}

}  // namespace engine
