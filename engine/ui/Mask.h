#pragma once
// Clips what lies below it: a graphic below a mask takes a hit only inside
// the mask's rect, and is drawn only where the mask's graphic is, within
// its rect (the pixels the graphic covers with some alpha: a sprite's
// shape). The mask's own graphic may be hidden (showMaskGraphic) and still
// shapes the clip; without a graphic the rect alone clips.
#include "engine/core/Behaviour.h"
#include "engine/ui/ICanvasRaycastFilter.h"

namespace engine {

class Mask : public Behaviour, public ICanvasRaycastFilter {
 public:
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool show) { showMaskGraphic_ = show; }

  bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const override;

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
