/*
 * Turns a screen size into a canvas scale factor and applies it to a root canvas outside world
 * space, measuring the camera's pixel rect when a camera shows it.
 */
#include "engine/ui/CanvasScaler.h"

#include <cmath>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"

namespace engine {

ENGINE_REGISTER_CLASS(CanvasScaler, Behaviour) {
  c.Property("referenceResolution", &CanvasScaler::referenceResolution, &CanvasScaler::SetReferenceResolution);
  c.Property("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, &CanvasScaler::SetMatchWidthOrHeight,
             {0, 1, 0});
}

void CanvasScaler::SetReferenceResolution(const Vector2& resolution) {
  // Written as a negated test so that NaN is refused too.
  if (!(resolution.x > 0) || !(resolution.y > 0)) {
    Log::Warning("reference resolution must be positive, not {}x{}; kept {}x{}", resolution.x, resolution.y,
                 referenceResolution_.x, referenceResolution_.y);
    return;
  }
  referenceResolution_ = resolution;
}

float CanvasScaler::ScaleFactorFor(const Vector2& screen) const {
  if (!(screen.x > 0) || !(screen.y > 0)) return 1;
  // With a reference of 800x600 and a screen of 1600x600 the logs are 1 and 0; a match of 0.5
  // gives 2^0.5, about 1.41, between the 2 of the width and the 1 of the height.
  const float logWidth = std::log2(screen.x / referenceResolution_.x);
  const float logHeight = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(logWidth + (logHeight - logWidth) * matchWidthOrHeight_);
}

void CanvasScaler::Apply() {
  Canvas* canvas = GetComponent<Canvas>();
  if (!canvas || !canvas->isRootCanvas() || canvas->renderMode() == RenderMode::WorldSpace) return;
  Vector2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  if (Camera* camera = canvas->renderMode() == RenderMode::ScreenSpaceCamera ? canvas->worldCamera() : nullptr)
    screen = camera->pixelRect().size();
  // Goes before the placement, so the canvas is placed with the new factor.
  canvas->SetScaleFactor(ScaleFactorFor(screen));
  canvas->UpdateScreenPlacement();
}

}  // namespace engine
