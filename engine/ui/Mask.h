#pragma once
// Clips what lies below it to its rect, drawing and hits alike: a graphic
// below a mask takes a hit only inside the mask's rect. The mask's own
// graphic may be hidden (showMaskGraphic) and still shapes the clip.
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
