/*
 * Gives a drawable its registered properties, a lazily built mesh, fades of its renderer colour
 * and the hit check. SetColor only marks the mesh dirty; mesh() rebuilds it when next asked,
 * letting OnPopulateMesh fill it and the mesh effects rework the result. Fades touch
 * rendererColor_ alone, so they cause no rebuild. Enabling lists the graphic with the event
 * system, and destroying it stops its fade.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ICanvasRaycastFilter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

ENGINE_REGISTER_CLASS(Graphic, Behaviour) {
  c.Property("color", &Graphic::color, &Graphic::SetColor);
  c.Property("raycastTarget", &Graphic::raycastTarget, &Graphic::SetRaycastTarget);
  c.Property("material", &Graphic::material, &Graphic::SetMaterial);
}

void Graphic::SetColor(const Color& color) {
  if (color == color_) return;
  color_ = color;
  SetVerticesDirty();
}

void Graphic::CrossFadeColor(const Color& target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // The running fade ends first, leaving rendererColor_ where it got to; the new one starts from
  // there, and two never write it at once.
  if (crossFade_) crossFade_->Kill();
  crossFade_.reset();
  Color end = target;
  // The tween writes whole colours, so without useAlpha its end takes the present alpha and the
  // alpha holds still.
  if (!useAlpha) end.a = rendererColor_.a;
  if (duration <= 0) {
    rendererColor_ = end;
    return;
  }
  // Not targeted at the graphic, so killing the graphic's own tweens (a
  // button's press look) leaves the transition running.
  const Ref<Graphic> self(this);
  crossFade_ = Tweens::To<Color>([self] { return self ? self->rendererColor_ : Color(1); },
                                 [self](const Color& c) {
                                   if (self) self->rendererColor_ = c;
                                 },
                                 end, duration);
  crossFade_->SetEase(Ease::Linear)->SetTimeBase(ignoreTimeScale ? TimeBase::Unscaled : TimeBase::Scaled);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = rendererColor_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

void Graphic::OnEnable() {
  LayoutRebuilder::SetDirty(rectTransform());
  if (auto* events = Engine::Current().FindService<EventSystem>()) events->RegisterGraphic(this);
}
void Graphic::OnDisable() { LayoutRebuilder::SetDirty(rectTransform()); }

RectTransform* Graphic::rectTransform() const { return gameObject()->rectTransform(); }

Canvas* Graphic::canvas() const { return Canvas::Of(gameObject()); }

void Graphic::OnPopulateMesh(VertexHelper& mesh) const {
  const RectTransform* rt = rectTransform();
  if (!rt) return;
  const Rect r = rt->rect();
  const float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
  mesh.AddUIVertexQuad({UIVertex{{x0, y0, 0}, color_, {0, 0}}, UIVertex{{x0, y1, 0}, color_, {0, 1}},
                        UIVertex{{x1, y1, 0}, color_, {1, 1}}, UIVertex{{x1, y0, 0}, color_, {1, 0}}});
}

const VertexHelper& Graphic::mesh() const {
  const RectTransform* rt = rectTransform();
  const Vector2 size = rt ? rt->rect().size() : Vector2(0);
  // Comparing the size catches a resize without anyone calling SetVerticesDirty.
  if (!meshDirty_ && size == meshSize_) return mesh_;
  // Cleared before the build, so a SetVerticesDirty during it brings another rebuild on the next
  // call.
  meshDirty_ = false;
  meshSize_ = size;
  mesh_.Clear();
  OnPopulateMesh(mesh_);
  for (BaseMeshEffect* effect : gameObject()->GetComponents<BaseMeshEffect>())
    if (effect->isActiveAndEnabled()) CallContained("ModifyMesh", effect, [&] { effect->ModifyMesh(mesh_); });
  return mesh_;
}

// Checks this graphic's own rect, then walks up asking the filters. A canvas that overrides
// sorting ends the walk, but filters on its own object still count. raycastTarget is not looked at
// here.
bool Graphic::Raycast(const Vector2& screenPoint, const Camera* eventCamera) const {
  if (!isActiveAndEnabled()) return false;
  const RectTransform* rt = rectTransform();
  if (!rt || !RectTransformUtility::RectangleContainsScreenPoint(rt, screenPoint, eventCamera)) return false;
  bool ignoreParentGroups = false;
  for (const Transform* t = transform(); t; t = t->parent()) {
    bool stop = false;
    for (Component* c : t->gameObject()->components()) {
      if (auto* canvas = ComponentAs<Canvas>(c); canvas && canvas->overrideSorting()) stop = true;
      const auto* filter = ComponentAs<ICanvasRaycastFilter>(c);
      if (!filter) continue;
      if (auto* group = ComponentAs<CanvasGroup>(c)) {
        if (!group->enabled() || ignoreParentGroups) continue;
        // This group is still asked below; groups met after it are skipped, while other filters
        // such as masks still count. So under a non-blocking parent group, a blocking group with
        // this flag lets the graphic take the hit.
        if (group->ignoreParentGroups()) ignoreParentGroups = true;
      }
      if (!filter->IsRaycastLocationValid(screenPoint, eventCamera)) return false;
    }
    if (stop) break;
  }
  return true;
}

void Graphic::OnDestroy() {
  if (crossFade_) crossFade_->Kill();
  crossFade_.reset();
}

}  // namespace engine
