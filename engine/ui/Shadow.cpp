#include "engine/ui/Shadow.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Shadow, Behaviour) {
  c.Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
}

}  // namespace engine
