#include "engine/ui/CanvasScaler.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasScaler, Behaviour) {
  c.Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight);
}

}  // namespace engine
