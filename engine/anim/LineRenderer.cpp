/*
 * Keeps the line's points in a vector, checks indices before they reach it, and registers the
 * fields.
 */
#include "engine/anim/LineRenderer.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"

namespace engine {

// A negative count is raised to 0 first, as the cast to size_t would make it huge. Going from 2
// points to 4 keeps the first two; shrinking drops points from the end.
void LineRenderer::SetPositionCount(int count) { positions_.resize(static_cast<size_t>(std::max(0, count)), {0, 0, 0}); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("line of '{}' has no point {} (it has {})", name(), index, positionCount());
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) {
    Log::Error("line of '{}' has no point {} (it has {})", name(), index, positionCount());
    return {0, 0, 0};
  }
  return positions_[static_cast<size_t>(index)];
}

ENGINE_REGISTER_CLASS(LineRenderer, Renderer) {
  // The points are private, so they are registered through their getter and setter, and setting
  // them replaces the whole line.
  c.Property("positions", &LineRenderer::positions, &LineRenderer::SetPositions);
  c.Field("useWorldSpace", &LineRenderer::useWorldSpace);
  c.Field("startWidth", &LineRenderer::startWidth, {0, 100, 1});
  c.Field("endWidth", &LineRenderer::endWidth, {0, 100, 1});
  c.Field("startColor", &LineRenderer::startColor);
  c.Field("endColor", &LineRenderer::endColor);
}

}  // namespace engine
