/*
 * Accepts a pointer hit only inside the rect shrunk by the padding, testing the point in the
 * rect's own space so that rotation and scale are accounted for.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(RectMask2D, Behaviour) { c.Property("padding", &RectMask2D::padding, &RectMask2D::SetPadding); }

bool RectMask2D::IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const {
  const RectTransform* rt = gameObject()->rectTransform();
  if (!isActiveAndEnabled() || !rt) return true;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, screenPoint, eventCamera, local)) return false;
  const Rect r = rt->rect();
  // A rect 100 wide with a centred pivot, padded 10 left and 20 right, accepts x from -40 to 30.
  const Rect clip = Rect::MinMax(r.xMin() + padding_.x, r.yMin() + padding_.y, r.xMax() - padding_.z,
                                 r.yMax() - padding_.w);
  return clip.Contains(local);
}

}  // namespace engine
