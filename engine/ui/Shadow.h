#pragma once
// Draws a copy of the object's graphic behind it, in the effect colour and
// moved by the effect distance.
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"

namespace engine {

class Shadow : public Behaviour {
 public:
  const Color& effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color) { effectColor_ = color; }
  const Vector2& effectDistance() const { return effectDistance_; }
  void SetEffectDistance(const Vector2& distance) { effectDistance_ = distance; }
  // Multiplies the effect's alpha by the graphic's.
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool use) { useGraphicAlpha_ = use; }

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

}  // namespace engine
