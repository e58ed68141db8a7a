#pragma once
// Clips what lies below it to its rect, shrunk by the padding, with no
// graphic of its own (the usual mask of a scroll view's viewport).
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class RectMask2D : public Behaviour, public ICanvasRaycastFilter {
 public:
  // Left, bottom, right, top, in UI units.
  const Vector4& padding() const { return padding_; }
  void SetPadding(const Vector4& padding) { padding_ = padding; }

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

 private:
  Vector4 padding_{0, 0, 0, 0};
};

}  // namespace engine
