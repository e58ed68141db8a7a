#pragma once
// Draws a copy of the object's graphic behind it, in the effect colour and
// moved by the effect distance.
#include "engine/core/Math.h"
#include "engine/ui/BaseMeshEffect.h"

namespace engine {

class Shadow : public BaseMeshEffect {
 public:
  const Color& effectColor() const { return effectColor_; }
  void SetEffectColor(const Color& color);
  const Vector2& effectDistance() const { return effectDistance_; }
  void SetEffectDistance(const Vector2& distance);
  // Multiplies the effect's alpha by the graphic's.
  bool useGraphicAlpha() const { return useGraphicAlpha_; }
  void SetUseGraphicAlpha(bool use);

  void ModifyMesh(VertexHelper& mesh) override;

 protected:
  // Copies of the mesh moved by each offset go behind it.
  void AddCopiesBehind(VertexHelper& mesh, const Vector2* offsets, int count) const;

 private:
  Color effectColor_{0, 0, 0, 0.5f};
  Vector2 effectDistance_{1, -1};
  bool useGraphicAlpha_ = true;
};

}  // namespace engine
