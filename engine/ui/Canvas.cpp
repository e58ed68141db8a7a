/*
 * Works out how a canvas relates to those above it and fits a root screen-space canvas to the
 * screen. Of climbs the transforms to the nearest usable canvas; parent, root, sorting order and
 * event camera all derive from that climb and are found afresh on each call, so reparenting leaves
 * nothing stale. The setters only store values: a new mode, scale factor or camera reaches the
 * rect transform at the next UpdateScreenPlacement, which OnEnable also runs at once.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_CLASS(Canvas, Behaviour) {
  c.Property("renderMode", &Canvas::renderMode, &Canvas::SetRenderMode);
  // The screen in UI units is its pixels over the factor, so the factor keeps off zero.
  c.Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor, {0.01f, 100, 1});
  // Orders are only compared; a 16-bit order leaves room for any layering.
  c.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder, {-32768, 32767, 0});
  c.Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
  c.Property("planeDistance", &Canvas::planeDistance, &Canvas::SetPlaneDistance, {0.01f, 10000, 100});
  c.Property("worldCamera", [](const Canvas* canvas) { return Ref<Camera>(canvas->worldCamera()); },
             &Canvas::SetWorldCamera);
}

void Canvas::SetScaleFactor(float factor) {
  // Written as a negated test so that NaN, which fails every comparison, is refused too.
  if (!(factor > 0) || !std::isfinite(factor)) {
    Log::Warning("canvas scale factor must be positive, not {}; kept {}", factor, scaleFactor_);
    return;
  }
  scaleFactor_ = factor;
}

void Canvas::SetPlaneDistance(float distance) {
  if (!(distance > 0)) {
    Log::Warning("canvas plane distance must be positive, not {}; kept {}", distance, planeDistance_);
    return;
  }
  planeDistance_ = distance;
}

Canvas* Canvas::Of(const GameObject* object) {
  for (const Transform* t = object ? object->transform() : nullptr; t; t = t->parent())
    for (Component* component : t->gameObject()->components())
      if (auto* c = ComponentAs<Canvas>(component); c && c->isActiveAndEnabled()) return c;
  return nullptr;
}

Canvas* Canvas::parentCanvas() const {
  const Transform* parent = transform()->parent();
  // The search starts at the parent object, so a canvas never finds itself.
  return parent ? Of(parent->gameObject()) : nullptr;
}

Canvas* Canvas::rootCanvas() const {
  const Canvas* c = this;
  while (Canvas* up = c->parentCanvas()) c = up;
  return const_cast<Canvas*>(c);
}

int Canvas::effectiveSortingOrder() const {
  const Canvas* c = this;
  // Climbs to the first overriding canvas or the root: order 5 without override, inside a root of
  // order 2, sorts as 2.
  while (!c->overrideSorting_) {
    Canvas* up = c->parentCanvas();
    if (!up) break;
    c = up;
  }
  return c->sortingOrder_;
}

Camera* Canvas::eventCamera() const {
  const Canvas* root = rootCanvas();
  switch (root->renderMode_) {
    case RenderMode::ScreenSpaceOverlay:
      return nullptr;
    case RenderMode::ScreenSpaceCamera:
      return root->worldCamera();
    case RenderMode::WorldSpace:
      return root->worldCamera() ? root->worldCamera() : Camera::main();
  }
  return nullptr;
}

void Canvas::UpdateScreenPlacement() {
  if (renderMode_ == RenderMode::WorldSpace || !isRootCanvas()) return;
  RectTransform* rt = gameObject()->rectTransform();
  if (!rt) return;
  // A camera-space canvas without a camera is placed as an overlay, in step with eventCamera
  // returning none for it.
  Camera* camera = renderMode_ == RenderMode::ScreenSpaceCamera ? worldCamera() : nullptr;
  Rect pixels{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  if (camera) pixels = camera->pixelRect();
  // 1920 x 1080 pixels at factor 2 make 960 x 540 UI units.
  const Vector2 size = pixels.size() / scaleFactor_;
  const Vector2 centre(0.5f, 0.5f);
  if (rt->anchorMin() != centre) rt->SetAnchorMin(centre);
  if (rt->anchorMax() != centre) rt->SetAnchorMax(centre);
  if (rt->pivot() != centre) rt->SetPivot(centre);
  if (rt->sizeDelta() != size) rt->SetSizeDelta(size);

  float worldScale = scaleFactor_;  // overlay: one UI unit is scaleFactor pixels
  if (camera) {
    const Transform* eye = camera->transform();
    // The height of the camera's view in world units, taken at planeDistance for a perspective
    // camera.
    const float viewHeight = camera->orthographic
                                 ? 2 * camera->orthographicSize
                                 : 2 * planeDistance_ * std::tan(glm::radians(camera->fieldOfView) * 0.5f);
    // World units per UI unit: a view 10 high over 1000 pixels at factor 2 gives 0.02, and the
    // rect's 500 units then span 10. A view without pixels falls back to 1.
    worldScale = pixels.height > 0 ? viewHeight / pixels.height * scaleFactor_ : 1.0f;
    rt->SetPosition(eye->position() + eye->forward() * planeDistance_);
    rt->SetRotation(eye->rotation());
  } else {
    // The pivot is the centre, so placing it mid-screen puts the bottom left corner at the world
    // origin.
    rt->SetPosition(Vector3(pixels.center(), 0));
    rt->SetRotation(IdentityRotation());
  }
  // Dividing by the parent's scale leaves the canvas at worldScale in the world even under a
  // scaled parent.
  const Vector3 parentScale = rt->parent() ? rt->parent()->lossyScale() : Vector3(1);
  rt->SetLocalScale(Vector3(worldScale) / parentScale);
}

void Canvas::OnEnable() {
  CanvasUpdateRegistry::Current().RegisterCanvas(this);
  UpdateScreenPlacement();
}

}  // namespace engine
