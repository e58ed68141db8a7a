#include "engine/ui/Canvas.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"

namespace engine {

ENGINE_REGISTER_CLASS(Canvas, Behaviour) {
  c.Property("scaleFactor", &Canvas::scaleFactor, &Canvas::SetScaleFactor);
  c.Property("sortingOrder", &Canvas::sortingOrder, &Canvas::SetSortingOrder);
  c.Property("overrideSorting", &Canvas::overrideSorting, &Canvas::SetOverrideSorting);
}

void Canvas::SetScaleFactor(float factor) {
  if (!(factor > 0)) {
    Log::Warning("canvas scale factor must be positive, not {}; kept {}", factor, scaleFactor_);
    return;
  }
  scaleFactor_ = factor;
}

}  // namespace engine
