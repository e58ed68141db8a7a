#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// The library needs an end point; rays reach this far at most.
constexpr float kMaxRayLength = 1e5f;

struct QueryFilter {
  int layerMask;
  QueryTriggerInteraction triggers;

  const PhysicsBody* Accept(const btCollisionObject* object) const {
    const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    if (!body) return nullptr;
    const Collider* c = body->collider;
    if (!((static_cast<uint32_t>(layerMask) >> c->gameObject()->layer()) & 1u)) return nullptr;
    if (c->isTrigger() && triggers == QueryTriggerInteraction::Ignore) return nullptr;
    return body;
  }
};

bool Earlier(float distanceA, uint64_t orderA, float distanceB, uint64_t orderB) {
  return distanceA != distanceB ? distanceA < distanceB : orderA < orderB;
}

struct RayCandidate {
  const PhysicsBody* body = nullptr;
  float fraction = 1;
  btVector3 normal{0, 0, 0};
  int triangle = -1;
};

// Keeps the best hit per collider (all colliders, or only the nearest one).
// The library stops looking beyond the nearest fraction it was given, and a
// hit at exactly that fraction would be dropped, so ties are kept in reach
// and settled by creation order here.
class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const QueryFilter& filter, bool nearestOnly, std::vector<RayCandidate>& out)
      : filter_(filter), nearestOnly_(nearestOnly), out_(out) {
    out_.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return filter_.Accept(static_cast<const btCollisionObject*>(proxy->m_clientObject)) != nullptr;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const PhysicsBody* body = filter_.Accept(r.m_collisionObject);
    if (!body) return m_closestHitFraction;
    RayCandidate hit{body, r.m_hitFraction,
                     normalInWorldSpace ? r.m_hitNormalLocal
                                        : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal,
                     r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    const uint64_t order = body->collider->creationOrder();
    auto same = nearestOnly_ ? out_.begin()
                             : std::find_if(out_.begin(), out_.end(), [&](auto& c) { return c.body == body; });
    if (same == out_.end()) {
      out_.push_back(hit);
    } else if (Earlier(hit.fraction, order, same->fraction, same->body->collider->creationOrder())) {
      *same = hit;
    }
    m_collisionObject = r.m_collisionObject;
    if (nearestOnly_) m_closestHitFraction = std::min<btScalar>(1, out_[0].fraction * 1.000001f + 1e-7f);
    return m_closestHitFraction;
  }

 private:
  const QueryFilter& filter_;
  bool nearestOnly_;
  std::vector<RayCandidate>& out_;
};

Vector2 Interpolate(const std::vector<Vector2>& values, const int* corner, const Vector3& weights) {
  if (values.empty()) return {0, 0};
  return values[static_cast<size_t>(corner[0])] * weights.x + values[static_cast<size_t>(corner[1])] * weights.y +
         values[static_cast<size_t>(corner[2])] * weights.z;
}

// The triangle's UVs at the point, through its barycentric weights in the
// mesh's own space.
void FillMeshHit(const PhysicsBody& body, RaycastHit& hit) {
  const Mesh& mesh = *body.shape->mesh;
  if (hit.triangleIndex < 0 || hit.triangleIndex >= mesh.triangleCount()) return;
  const int* corner = mesh.triangles().data() + hit.triangleIndex * 3;
  const Vector3 local = FromBt(body.object->getWorldTransform().invXform(ToBt(hit.point))) / body.scale;
  const Vector3& p0 = mesh.vertices()[static_cast<size_t>(corner[0])];
  const Vector3 e1 = mesh.vertices()[static_cast<size_t>(corner[1])] - p0;
  const Vector3 e2 = mesh.vertices()[static_cast<size_t>(corner[2])] - p0;
  const Vector3 d = local - p0;
  const float d11 = glm::dot(e1, e1), d12 = glm::dot(e1, e2), d22 = glm::dot(e2, e2);
  const float denominator = d11 * d22 - d12 * d12;
  if (denominator == 0) return;
  const float v = (d22 * glm::dot(d, e1) - d12 * glm::dot(d, e2)) / denominator;
  const float w = (d11 * glm::dot(d, e2) - d12 * glm::dot(d, e1)) / denominator;
  const Vector3 weights(1 - v - w, v, w);
  hit.textureCoord = Interpolate(mesh.uv(), corner, weights);
  hit.textureCoord2 = Interpolate(mesh.uv2(), corner, weights);
}

RaycastHit MakeHit(const RayCandidate& c, const Vector3& from, const Vector3& direction, float length) {
  RaycastHit hit;
  hit.collider = c.body->collider;
  hit.distance = c.fraction * length;
  hit.point = from + direction * hit.distance;
  hit.normal = c.normal.fuzzyZero() ? Vector3(0) : FromBt(c.normal.normalized());
  if (c.body->shape->mesh) {
    hit.triangleIndex = c.triangle;
    FillMeshHit(*c.body, hit);
  }
  return hit;
}

std::vector<RayCandidate>& RayScratch() {
  static std::vector<RayCandidate> scratch;
  return scratch;
}

// Casts from `from` along the unit `direction` for `length`; leaves the
// candidates in RayScratch, sorted.
void CastRay(const Vector3& from, const Vector3& direction, float length, bool nearestOnly, const QueryFilter& filter) {
  std::vector<RayCandidate>& found = RayScratch();
  found.clear();
  if (direction == Vector3(0) || !(length > 0) || !IsFinite(from) || !IsFinite(direction))
    return;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.Sync();
  RayCollector collector(filter, nearestOnly, found);
  world.collisionWorld().rayTest(ToBt(from), ToBt(from + direction * length), collector);
  std::sort(found.begin(), found.end(), [](const RayCandidate& a, const RayCandidate& b) {
    return Earlier(a.fraction, a.body->collider->creationOrder(), b.fraction, b.body->collider->creationOrder());
  });
}

float RayLength(float maxDistance) { return std::min(maxDistance, kMaxRayLength); }

struct OverlapCandidate {
  const PhysicsBody* body;
  float distance;
};

class OverlapCollector final : public btCollisionWorld::ContactResultCallback {
 public:
  OverlapCollector(const QueryFilter& filter, const btCollisionObject& query, std::vector<OverlapCandidate>& out)
      : filter_(filter), query_(query), out_(out) {
    out_.clear();
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return object != &query_ && filter_.Accept(object) != nullptr;
  }

  btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper* b, int, int) override {
    // Points the library keeps a little apart do not touch.
    if (point.getDistance() > 1e-4f) return 0;
    const btCollisionObject* other = a->getCollisionObject() == &query_ ? b->getCollisionObject() : a->getCollisionObject();
    const PhysicsBody* body = filter_.Accept(other);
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
  static std::vector<OverlapCandidate> found;
  if (!IsFinite(center)) return 0;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.Sync();
  OverlapCollector collector(filter, query, found);
  world.collisionWorld().contactTest(&query, collector);
  for (OverlapCandidate& c : found) {
    btVector3 lo, hi;
    c.body->object->getCollisionShape()->getAabb(c.body->object->getWorldTransform(), lo, hi);
    c.distance = glm::length(FromBt((lo + hi) * 0.5f) - center);
  }
  std::sort(found.begin(), found.end(), [](const OverlapCandidate& a, const OverlapCandidate& b) {
    return Earlier(a.distance, a.body->collider->creationOrder(), b.distance, b.body->collider->creationOrder());
  });
  if (all) {
    all->reserve(found.size());
    for (const OverlapCandidate& c : found) all->push_back(c.body->collider);
    return static_cast<int>(found.size());
  }
  const size_t count = std::min(found.size(), results.size());
  for (size_t i = 0; i < count; ++i) results[i] = found[i].body->collider;
  return static_cast<int>(count);
}

int OverlapSphereInto(const Vector3& center, float radius, std::span<Collider*> results, const QueryFilter& filter,
                      std::vector<Collider*>* all) {
  static btSphereShape sphere(1);
  static btCollisionObject query;
  if (!(radius >= 0) || !std::isfinite(radius)) return 0;
  sphere.setUnscaledRadius(radius);
  query.setCollisionShape(&sphere);
  query.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  return Overlap(query, center, results, filter, all);
}

int OverlapBoxInto(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                   std::span<Collider*> results, const QueryFilter& filter, std::vector<Collider*>* all) {
  // A unit box scaled to the extents; without a margin the scaling is exact.
  static btBoxShape box(btVector3(1, 1, 1));
  static const bool marginless = (box.setMargin(0), true);
  (void)marginless;
  static btCollisionObject query;
  if (!IsFinite(halfExtents) || !IsFinite(orientation) || !(glm::dot(orientation, orientation) > 0)) return 0;
  box.setLocalScaling(ToBt(glm::max(glm::abs(halfExtents), Vector3(1e-6f))));
  query.setCollisionShape(&box);
  query.setWorldTransform(btTransform(ToBt(glm::normalize(orientation)), ToBt(center)));
  return Overlap(query, center, results, filter, all);
}

}  // namespace

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  const float length = RayLength(maxDistance);
  CastRay(ray.origin, ray.direction, length, true, {layerMask, triggers});
  if (RayScratch().empty()) return false;
  hit = MakeHit(RayScratch().front(), ray.origin, ray.direction, length);
  return true;
}

bool Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
  CastRay(ray.origin, ray.direction, RayLength(maxDistance), true, {layerMask, triggers});
  return !RayScratch().empty();
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            QueryTriggerInteraction triggers) {
  const float length = RayLength(maxDistance);
  CastRay(ray.origin, ray.direction, length, false, {layerMask, triggers});
  std::vector<RaycastHit> hits;
  hits.reserve(RayScratch().size());
  for (const RayCandidate& c : RayScratch()) hits.push_back(MakeHit(c, ray.origin, ray.direction, length));
  return hits;
}

int Physics::RaycastNonAlloc(const Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask,
                             QueryTriggerInteraction triggers) {
  const float length = RayLength(maxDistance);
  CastRay(ray.origin, ray.direction, length, false, {layerMask, triggers});
  const size_t count = std::min(RayScratch().size(), results.size());
  for (size_t i = 0; i < count; ++i) results[i] = MakeHit(RayScratch()[i], ray.origin, ray.direction, length);
  return static_cast<int>(count);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, int layerMask,
                       QueryTriggerInteraction triggers) {
  const float length = glm::length(end - start);
  if (!(length > 0)) return false;
  const Vector3 direction = (end - start) / length;
  CastRay(start, direction, length, true, {layerMask, triggers});
  if (RayScratch().empty()) return false;
  hit = MakeHit(RayScratch().front(), start, direction, length);
  return true;
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, int layerMask, QueryTriggerInteraction triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, layerMask, triggers);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> all;
  OverlapSphereInto(center, radius, {}, {layerMask, triggers}, &all);
  return all;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, std::span<Collider*> results, int layerMask,
                                   QueryTriggerInteraction triggers) {
  return OverlapSphereInto(center, radius, results, {layerMask, triggers}, nullptr);
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, int layerMask,
                                           QueryTriggerInteraction triggers) {
  std::vector<Collider*> all;
  OverlapBoxInto(center, halfExtents, orientation, {}, {layerMask, triggers}, &all);
  return all;
}

int Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::span<Collider*> results,
                                const Quaternion& orientation, int layerMask, QueryTriggerInteraction triggers) {
  return OverlapBoxInto(center, halfExtents, orientation, results, {layerMask, triggers}, nullptr);
}

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  PhysicsWorld::Current().SetLayersCollide(layer1, layer2, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  return !PhysicsWorld::Current().LayersCollide(layer1, layer2);
}

Vector3 Physics::gravity() { return PhysicsWorld::Current().gravity(); }
void Physics::SetGravity(const Vector3& gravity) { PhysicsWorld::Current().SetGravity(gravity); }

}  // namespace engine
