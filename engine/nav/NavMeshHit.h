#pragma once
// Where a query met the navigation mesh.
#include "engine/core/Math.h"

namespace engine {

struct NavMeshHit {
  Vector3 position{0, 0, 0};  // the point on the mesh
  float distance = 0;         // from the queried position
  int mask = 0;               // the area bit of the polygon hit
  bool hit = false;
};

}  // namespace engine
