#include "engine/ui/Graphic.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Graphic, Behaviour) {
  c.Property("color", &Graphic::color, &Graphic::SetColor);
  c.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
  c.Property("materialName", &Graphic::materialName, &Graphic::SetMaterialName);
}

}  // namespace engine
