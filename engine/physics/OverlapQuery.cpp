/*
 * Runs sphere and box overlap tests through Bullet's contactTest. Each query sets up a reused
 * shape and object, then Overlap syncs the world, collects the touching bodies, sorts them by
 * distance and hands out their colliders. The query objects and the candidate list are static, so
 * queries must not run at the same time or inside one another.
 */
#include "engine/physics/OverlapQuery.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// A body found by the test; its distance stays 0 until the test is over and Overlap fills it in.
struct OverlapCandidate {
  const PhysicsBody* body;
  float distance;
};

// Receives the contact points of one test and keeps each accepted body once. It holds references
// only, so the filter, query object and list must outlive it.
class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const QueryFilter& filter, const btCollisionObject& query, std::vector<OverlapCandidate>& out)
      : filter_(filter), query_(query), out_(out) {
    out_.clear();
  }

  // Runs before the exact test, so bodies the filter refuses cost no contact computation.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &query_ && filter_.Accept(object) != nullptr;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Points the library keeps a little apart do not touch.
    if (point.getDistance() > 1e-4f) return 0;
    // The query object can come as either side of the contact, so the other one is picked by
    // address.
    const btCollisionObject* other = a->getCollisionObject() == &query_ ? b->getCollisionObject() : a->getCollisionObject();
    const PhysicsBody* body = filter_.Accept(other);
    // A body can report many points, a mesh one or more per triangle, but it goes in the list
    // once.
    if (body && std::none_of(out_.begin(), out_.end(), [&](auto& c) { return c.body == body; }))
      out_.push_back({body, 0});
    return 0;
  }

 private:
  const QueryFilter& filter_;
  const btCollisionObject& query_;
  std::vector<OverlapCandidate>& out_;
};

int Overlap(btCollisionObject& query, const Vector3& center, std::span<Collider*> results, const QueryFilter& filter,
            std::vector<Collider*>* all) {
  // Keeps its memory between calls; the collector's constructor empties it.
  static std::vector<OverlapCandidate> found;
  if (!IsFinite(center)) return 0;
  PhysicsWorld& world = PhysicsWorld::Current();
  // Must come before the test, so that it sees transforms moved since the last step.
  world.Sync();
  OverlapCollector collector(filter, query, found);
  world.collisionWorld().contactTest(&query, collector);
  for (OverlapCandidate& c : found) {
    btVector3 lo, hi;
    c.body->object->getCollisionShape()->getAabb(c.body->object->getWorldTransform(), lo, hi);
    // Measured to the middle of the world box, not to the surface: a box from (0, 0, 0) to (2, 2,
    // 2) is 4 away from (1, 1, 5).
    c.distance = glm::length(FromBt((lo + hi) * 0.5f) - center);
  }
  std::sort(found.begin(), found.end(), [](const OverlapCandidate& a, const OverlapCandidate& b) {
    // Creation order settles equal distances, which keeps the result the same from run to run.
    return Earlier(a.distance, a.body->collider->creationOrder(), b.distance, b.body->collider->creationOrder());
  });
  if (all) {
    all->reserve(found.size());
    for (const OverlapCandidate& c : found) all->push_back(c.body->collider);
    return static_cast<int>(found.size());
  }
  // With 10 found and room for 4, the nearest 4 are written and 4 is returned, not 10.
  const size_t count = std::min(found.size(), results.size());
  for (size_t i = 0; i < count; ++i) results[i] = found[i].body->collider;
  return static_cast<int>(count);
}

}  // namespace

int OverlapQuery::Sphere(const Vector3& center, float radius, std::span<Collider*> results, const QueryFilter& filter,
                           std::vector<Collider*>* all) {
  static btSphereShape sphere(1);
  static btCollisionObject query;
  // Written as a negation so that NaN is refused too; a radius of 0 is allowed.
  if (!(radius >= 0) || !std::isfinite(radius)) return 0;
  sphere.setUnscaledRadius(radius);
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  return Overlap(query, center, results, filter, all);
}

int OverlapQuery::Box(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                      std::span<Collider*> results, const QueryFilter& filter, std::vector<Collider*>* all) {
  // A unit box scaled to the extents; without a margin the scaling is exact.
  static btBoxShape box(btVector3(1, 1, 1));
  // A static initializer, so the margin is cleared once, on the first call and before any scaling
  // is set.
  static const bool marginless = (box.setMargin(0), true);
  (void)marginless;
  static btCollisionObject query;
  // A zero quaternion has no direction and could not be normalized below.
  if (!IsFinite(halfExtents) || !IsFinite(orientation) || !(glm::dot(orientation, orientation) > 0)) return 0;
  // Signs are dropped and flat sides get a tiny thickness: (0, 2, -3) becomes (0.000001, 2, 3).
  box.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-6f))));
  query.setCollisionShape(&box);
  query.setWorldTransform(btTransform(ToBt(glm::normalize(orientation)), ToBt(center)));
  return Overlap(query, center, results, filter, all);
}


}  // namespace engine
