#pragma once
// Queries of the navigation mesh in use (see NavigationServer).
#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"

namespace engine {

class NavMesh {
 public:
  // Every area; meshes built here are all of area 0 (mask 1).
  static constexpr int AllAreas = -1;

  // The nearest point of the mesh within maxDistance of position, on a
  // polygon whose area is in areaMask. False, with hit cleared, when there
  // is none or no mesh is in use.
  static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask);
};

}  // namespace engine
