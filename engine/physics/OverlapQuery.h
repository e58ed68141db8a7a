#pragma once
// Overlap tests on the physics world, for the Physics queries: every
// collider touching a sphere or box, ordered by the distance from its centre
// to each collider's bounds centre. Results go to the caller's buffer
// (keeping the nearest) or, when `all` is given, to that list.
#include <span>
#include <vector>

#include "engine/physics/QueryFilter.h"

namespace engine {

class OverlapQuery {
 public:
  static int Sphere(const Vector3& center, float radius, std::span<Collider*> results, const QueryFilter& filter,
                    std::vector<Collider*>* all);
  static int Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                 std::span<Collider*> results, const QueryFilter& filter, std::vector<Collider*>* all);
};

}  // namespace engine
