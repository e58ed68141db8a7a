#pragma once
// Scales a screen-space canvas to the device: the layout is authored for the
// reference resolution and matched to the screen's width (0), height (1) or
// a blend of the two.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& resolution) { referenceResolution_ = resolution; }
  // In [0, 1].
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = Clamp01(match); }

 private:
  Vector2 referenceResolution_{800, 600};
  float matchWidthOrHeight_ = 0;
};

}  // namespace engine
