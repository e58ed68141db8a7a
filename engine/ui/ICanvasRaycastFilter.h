#pragma once
// Implemented by components that decide whether a pointer hit on a graphic
// at or below their object counts (canvas groups, masks).
#include "engine/core/Math.h"

namespace engine {

class Camera;

class ICanvasRaycastFilter {
 public:
  virtual ~ICanvasRaycastFilter() = default;
  // eventCamera is none for an overlay canvas.
  virtual bool IsRaycastLocationValid(const Vector2& screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace engine
