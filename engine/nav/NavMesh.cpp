#include "engine/nav/NavMesh.h"

#include <cmath>

#include "engine/nav/NavigationServer.h"

namespace engine {

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  NavMeshData* mesh = NavigationServer::Current().mesh();
  if (!mesh || !(maxDistance >= 0) || !std::isfinite(position.x + position.y + position.z)) return false;
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!mesh->FindNearest(position, Vector3(maxDistance), areaMask, ref, nearest)) return false;
  // The search box reaches further than the sphere into its corners.
  const float distance = glm::distance(position, nearest);
  if (distance > maxDistance) return false;
  unsigned char area = 0;
  mesh->navMesh()->getPolyArea(ref, &area);
  hit = {nearest, distance, area < 32 ? 1 << area : 0, true};
  return true;
}

}  // namespace engine
