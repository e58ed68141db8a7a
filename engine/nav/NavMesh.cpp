/*
 * Answers where the closest walkable point to a position is and whether a walk leads from one
 * place to another, on the mesh the navigation server has in use. Both queries first bring their
 * positions onto the mesh through Nearest, and fail when no mesh is in use or nothing lies in
 * reach. The path query reports only a status; the polygons it finds are dropped.
 */
#include "engine/nav/NavMesh.h"

#include <array>
#include <cmath>

#include "engine/nav/NavigationServer.h"

namespace engine {

namespace {

// The nearest point of the mesh within maxDistance of position, and its polygon.
bool Nearest(NavMeshData& mesh, const Vector3& position, float maxDistance, int areaMask, dtPolyRef& ref,
             Vector3& nearest) {
  // Negating the comparison also turns away a distance that is not a number. One infinite or NaN
  // coordinate spoils the sum, so a single test covers all three.
  if (!(maxDistance >= 0) || !std::isfinite(position.x + position.y + position.z)) return false;
  if (!mesh.FindNearest(position, Vector3(maxDistance), areaMask, ref, nearest)) return false;
  // The search box reaches further than the sphere into its corners.
  return glm::distance(position, nearest) <= maxDistance;
}

}  // namespace

bool NavMesh::SamplePosition(const Vector3& position, NavMeshHit& hit, float maxDistance, int areaMask) {
  hit = NavMeshHit{};
  NavMeshData* mesh = NavigationServer::Current().mesh();
  dtPolyRef ref = 0;
  Vector3 nearest;
  if (!mesh || !Nearest(*mesh, position, maxDistance, areaMask, ref, nearest)) return false;
  unsigned char area = 0;
  mesh->navMesh()->getPolyArea(ref, &area);
  // Area 3 gives mask 8; an area of 32 or more has no bit in an int and gives 0.
  hit = {nearest, glm::distance(position, nearest), area < 32 ? 1 << area : 0, true};
  return true;
}

NavMeshPathStatus NavMesh::CalculatePath(const Vector3& source, const Vector3& target, float maxDistance,
                                         int areaMask) {
  NavMeshData* mesh = NavigationServer::Current().mesh();
  dtPolyRef start = 0;
  dtPolyRef end = 0;
  Vector3 from;
  Vector3 to;
  if (!mesh || !Nearest(*mesh, source, maxDistance, areaMask, start, from) ||
      !Nearest(*mesh, target, maxDistance, areaMask, end, to))
    return NavMeshPathStatus::PathInvalid;
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  // Enough polygons for a walk across a level; a longer one reads as partial.
  std::array<dtPolyRef, 512> path{};
  int count = 0;
  const dtStatus status = mesh->query()->findPath(start, end, &from.x, &to.x, &filter, path.data(), &count,
                                                  static_cast<int>(path.size()));
  if (dtStatusFailed(status) || count == 0) return NavMeshPathStatus::PathInvalid;
  // A path cut off at 512 polygons ends short of the target's, which the comparison with end
  // catches.
  if (dtStatusDetail(status, DT_PARTIAL_RESULT) || path[static_cast<size_t>(count) - 1] != end)
    return NavMeshPathStatus::PathPartial;
  return NavMeshPathStatus::PathComplete;
}

}  // namespace engine
