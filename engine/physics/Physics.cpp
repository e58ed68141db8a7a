/*
 * The static entry points for physics queries and settings, with no state of their own. Ray and
 * line queries turn their arguments into a length and a filter, have RayQuery find candidates, and
 * make full hits only from those they return. Overlap queries go to OverlapQuery, and layer and
 * gravity settings go to the current PhysicsWorld.
 */
#include "engine/physics/Physics.h"

#include <algorithm>

#include "engine/physics/OverlapQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RayQuery.h"

namespace engine {

namespace {

// The nearest hit, when there is one.
bool Nearest(const Vector3& from, const Vector3& direction, float length, const QueryFilter& filter, RaycastHit* hit) {
  // The flag is true here, where only the first candidate is used, and false in the queries that
  // read the whole list.
  const std::vector<RayCandidate>& found = RayQuery::Cast(from, direction, length, true, filter);
  if (found.empty()) return false;
  // Written only when something was hit, so on a miss the caller's hit keeps its old contents. A
  // caller that needs just the answer passes null and saves making the hit.
  if (hit) *hit = RayQuery::MakeHit(found.front(), from, direction, length);
  return true;
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return Nearest(ray.origin, ray.direction, RayQuery::Length(maxDistance), {layerMask, triggers}, &hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  return Nearest(ray.origin, ray.direction, RayQuery::Length(maxDistance), {layerMask, triggers}, nullptr);
}

// Returns a list of its own, empty when nothing is hit.
std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  const float length = RayQuery::Length(maxDistance);
  const std::vector<RayCandidate>& found = RayQuery::Cast(ray.origin, ray.direction, length, false, {layerMask, triggers});
  std::vector<RaycastHit> hits;
  hits.reserve(found.size());
  for (const RayCandidate& c : found) hits.push_back(RayQuery::MakeHit(c, ray.origin, ray.direction, length));
  return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
  const float length = RayQuery::Length(maxDistance);
  const std::vector<RayCandidate>& found = RayQuery::Cast(ray.origin, ray.direction, length, false, {layerMask, triggers});
  // Candidates beyond the buffer's size are dropped before their hits are made, and the return
  // value counts only those written. An empty buffer gives 0.
  const size_t count = std::min(found.size(), results.size());
  for (size_t i = 0; i < count; ++i) results[i] = RayQuery::MakeHit(found[i], ray.origin, ray.direction, length);
  return static_cast<int>(count);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  const float length = glm::length(end - start);
  // Equal end points give no direction and would divide by zero below; the negated test also turns
  // away NaN.
  if (!(length > 0)) return false;
  // Dividing by the length gives a unit direction: from (0, 0, 0) to (0, 0, 4) the ray runs along
  // (0, 0, 1) for 4 units.
  return Nearest(start, (end - start) / length, RayQuery::Length(length), {layerMask, triggers}, &hit);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
  // The hit is made and then thrown away; this overload only forwards to the one above.
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> all;
  // With a list given, the empty buffer is ignored and nothing is cut off. A radius that is
  // refused leaves the list empty.
  OverlapQuery::Sphere(center, radius, {}, {layerMask, triggers}, &all);
  return all;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  // Without a list, the results go to the buffer, nearest first, and the number written comes
  // back.
  return OverlapQuery::Sphere(center, radius, results, {layerMask, triggers}, nullptr);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  std::vector<Collider*> all;
  // As with the sphere, the list takes every result. The extents are half sizes, so (1, 1, 1)
  // covers a box 2 units wide.
  OverlapQuery::Box(center, halfExtents, orientation, {}, {layerMask, triggers}, &all);
  return all;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  // The buffer comes before the orientation in this function's parameters but after it in
  // OverlapQuery::Box.
  return OverlapQuery::Box(center, halfExtents, orientation, results, {layerMask, triggers}, nullptr);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  // The world records which layers do collide, so the flag is inverted here and again when it is
  // read back.
  PhysicsWorld::Current().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return !PhysicsWorld::Current().LayersCollide(layer1, layer2);
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Current().SetGravity(gravity); }

}  // namespace engine
