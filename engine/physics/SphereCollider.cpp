/*
 * Keeps a sphere's centre and radius, reports each change through ShapeChanged, and builds a
 * Bullet sphere for a given scale.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REGISTER_CLASS(SphereCollider, Collider) {
  c.Property("center", &SphereCollider::center, &SphereCollider::SetCenter);
  c.Property("radius", &SphereCollider::radius, &SphereCollider::SetRadius, {0, 1000, 0.5f});
}

void SphereCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

std::unique_ptr<ColliderShape> SphereCollider::MakeShape(const Vector3& scale) const {
  auto made = std::make_unique<ColliderShape>();
  // A Bullet sphere has a single radius, so the largest axis decides: radius 0.5 at scale (1, 2,
  // 3) gives 1.5.
  made->shape = std::make_unique<btSphereShape>(radius_ * std::max({scale.x, scale.y, scale.z}));
  made->offset = center_ * scale;
  return made;
}

}  // namespace engine
