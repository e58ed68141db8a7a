/*
 * Accepts a pointer hit only inside the mask's own rect; the shape of its graphic plays no part in
 * this test.
 */
#include "engine/ui/Mask.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(Mask, Behaviour) {
  c.Property("showMaskGraphic", &Mask::showMaskGraphic, &Mask::SetShowMaskGraphic);
}

bool Mask::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  // A mask that is off clips nothing, so it accepts every point.
  if (!isActiveAndEnabled() || !gameObject()->rectTransform()) return true;
  return RectTransformUtility::RectangleContainsScreenPoint(gameObject()->rectTransform(), screenPoint, eventCamera);
}

}  // namespace engine
