#include "engine/physics/RayQuery.h"

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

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

// A surface lying exactly at a ray's end is not reported by the library (its
// hits must be strictly inside the ray), and the next ray, starting on that
// surface, misses it too, so a projectile stepping onto a face would pass
// through. Rays reach this much further and such hits count as at the end.
constexpr float kEndSlack = 1e-4f;

}  // namespace

const std::vector<RayCandidate>& RayQuery::Cast(const Vector3& from, const Vector3& direction, float length,
                                                bool nearestOnly, const QueryFilter& filter) {
  static std::vector<RayCandidate> found;
  found.clear();
  if (direction == Vector3(0) || !(length > 0) || !IsFinite(from) || !IsFinite(direction)) return found;
  PhysicsWorld& world = PhysicsWorld::Current();
  world.Sync();
  RayCollector collector(filter, nearestOnly, found);
  const float reach = length + kEndSlack;
  world.collisionWorld().rayTest(ToBt(from), ToBt(from + direction * reach), collector);
  for (RayCandidate& c : found) c.fraction = std::min<btScalar>(1, c.fraction * reach / length);
  std::sort(found.begin(), found.end(), [](const RayCandidate& a, const RayCandidate& b) {
    return Earlier(a.fraction, a.body->collider->creationOrder(), b.fraction, b.body->collider->creationOrder());
  });
  return found;
}

RaycastHit RayQuery::MakeHit(const RayCandidate& c, const Vector3& from, const Vector3& direction, float length) {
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

}  // namespace engine
