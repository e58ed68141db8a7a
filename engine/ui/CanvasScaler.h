#pragma once
// Scales a root screen-space canvas to the device: the layout is authored for
// the reference resolution and matched to the screen's width (0), height (1)
// or a blend of the two, measured on a log scale so that a blend of a wider
// and a taller screen comes out even.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class CanvasScaler : public Behaviour {
 public:
  // Both sides positive (other values are refused).
  const Vector2& referenceResolution() const { return referenceResolution_; }
  void SetReferenceResolution(const Vector2& resolution);
  // In [0, 1].
  float matchWidthOrHeight() const { return matchWidthOrHeight_; }
  void SetMatchWidthOrHeight(float match) { matchWidthOrHeight_ = Clamp01(match); }

  // The scale factor for a screen of this many pixels.
  float ScaleFactorFor(const Vector2& screen) const;
  // Sets the scale factor of the canvas on this object and places it again.
  // The UI update runs it every frame, so it follows resolution changes.
  void Apply();

  void OnEnable() override { Apply(); }

 private:
  Vector2 referenceResolution_{800, 600};
  float matchWidthOrHeight_ = 0;
};

}  // namespace engine
