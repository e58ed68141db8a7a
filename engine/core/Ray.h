#pragma once
// A half-line: an origin and a unit direction.
#include "engine/core/Math.h"

namespace engine {

struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};  // unit length, or zero when made from a zero vector

  Ray() = default;
  Ray(const Vector3& from, const Vector3& towards)
      : origin(from), direction(glm::length(towards) > 0 ? glm::normalize(towards) : Vector3(0)) {}

  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
