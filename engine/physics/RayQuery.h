#pragma once
// Ray casts on the physics world, for the Physics queries: the nearest hit
// per collider (or only the nearest of all), sorted, in a buffer reused by
// every cast so that a cast allocates nothing once it has grown.
#include <vector>

#include "engine/physics/QueryFilter.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

struct RayCandidate {
  const PhysicsBody* body = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  int triangle = -1;
};

class RayQuery {
 public:
  // The library needs an end point; rays reach this far at most.
  static constexpr float kMaxLength = 1e5f;

  static float Length(float maxDistance) { return maxDistance < kMaxLength ? maxDistance : kMaxLength; }
  // Casts from `from` along the unit `direction` for `length` (a Length);
  // the hits stay valid until the next cast.
  static const std::vector<RayCandidate>& Cast(const Vector3& from, const Vector3& direction, float length,
                                               bool nearestOnly, const QueryFilter& filter);
  static RaycastHit MakeHit(const RayCandidate& candidate, const Vector3& from, const Vector3& direction, float length);
};

}  // namespace engine
