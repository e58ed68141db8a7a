#pragma once
// The placement of a UI object inside its parent's rectangle: anchors (as
// fractions of the parent rectangle), pivot, anchored position and size delta.
#include "engine/core/Transform.h"

namespace engine {

class RectTransform : public Transform {
 public:
  const Vector2& anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& v) { anchorMin_ = v; }
  const Vector2& anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& v) { anchorMax_ = v; }
  const Vector2& pivot() const { return pivot_; }
  void SetPivot(const Vector2& v) { pivot_ = v; }
  const Vector2& anchoredPosition() const { return anchoredPosition_; }
  void SetAnchoredPosition(const Vector2& v) { anchoredPosition_ = v; }
  const Vector2& sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& v) { sizeDelta_ = v; }

 private:
  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{0, 0};
  Vector2 sizeDelta_{100, 100};
};

}  // namespace engine
