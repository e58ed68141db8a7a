#pragma once
// Base of everything a canvas draws: a colour, whether it takes pointer
// hits, its material and its mesh.
//
// The mesh is built on demand (mesh()) and kept until the graphic's look
// changes: its colour, its content, its rect's size or its mesh effects.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

class Camera;
class Canvas;
class Material;
class RectTransform;
class Texture;

class Graphic : public Behaviour {
 public:
  const Color& color() const { return color_; }
  void SetColor(const Color& color);
  bool raycastTarget() const { return raycastTarget_; }
  void SetRaycastTarget(bool target) { raycastTarget_ = target; }
  // None for the default UI material. Materials are shared: assign a copy
  // to change one graphic's properties.
  const std::shared_ptr<const Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<const Material> material) { material_ = std::move(material); }

  // The colour the canvas multiplies into this graphic's own, which
  // transitions fade (a selectable's state tints, a toggle's check mark), so
  // they never overwrite the authored colour.
  const Color& rendererColor() const { return rendererColor_; }
  void SetRendererColor(const Color& color) { rendererColor_ = color; }
  // Fades the renderer colour (or only its alpha) over a linear tween; a
  // new fade replaces the running one, and a duration of 0 sets it at once.
  void CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale);

  RectTransform* rectTransform() const;
  // The canvas that draws this graphic, or none.
  Canvas* canvas() const;

  // The texture the mesh's texture coordinates point into (v up); none
  // draws the mesh's colours alone.
  virtual std::shared_ptr<const Texture> mainTexture() const { return nullptr; }

  // The mesh in the rect transform's local units, after the mesh effects.
  const VertexHelper& mesh() const;
  void SetVerticesDirty() { meshDirty_ = true; }

  // Whether a hit at the screen point counts for this graphic: it is active
  // and enabled, the point lies in its rect, and every raycast filter above
  // it (canvas groups, masks) lets it through, up to a canvas that
  // overrides sorting.
  bool Raycast(const Vector2& screenPoint, const Camera* eventCamera) const;

  // A text's or image's sizes count in a layout only while enabled, and the
  // event system hit-tests only enabled graphics: a subclass that overrides
  // these calls them.
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Graphic() = default;
  // Fills the mesh; the default is the rect in the graphic's colour.
  virtual void OnPopulateMesh(VertexHelper& mesh) const;

 private:
  Color color_{1, 1, 1, 1};
  Color rendererColor_{1, 1, 1, 1};
  bool raycastTarget_ = true;
  std::shared_ptr<const Material> material_;
  TweenPtr crossFade_;
  mutable VertexHelper mesh_;
  mutable bool meshDirty_ = true;
  mutable Vector2 meshSize_{-1, -1};
  friend class EventSystem;
  bool hitListed_ = false;  // in the event system's list
};

}  // namespace engine
