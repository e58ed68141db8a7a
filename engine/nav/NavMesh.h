#pragma once
// Queries of the navigation mesh in use (see NavigationServer).
#include "engine/core/Math.h"
#include "engine/nav/NavMeshHit.h"
#include "engine/nav/NavMeshPathStatus.h"

namespace engine {

class NavMesh {
 public:
  // Every area; meshes built here are all of area 0 (mask 1).
  static constexpr int AllAreas = -1;

  // The nearest point of the mesh within maxDistance of position, on a
  // polygon whose area is in areaMask. False, with hit cleared, when there
  // is none or no mesh is in use.
  static bool SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask);
  // Plans a walk from source to target over polygons whose area is in
  // areaMask, each end taken to the mesh within maxDistance. Invalid when an
  // end is off the mesh (or no mesh is in use), partial when the mesh does
  // not lead to the target's polygon.
  static NavMeshPathStatus CalculatePath(const Vector3& source, const Vector3& target, float maxDistance,
                                         int areaMask);
};

}  // namespace engine
