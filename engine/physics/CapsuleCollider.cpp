/*
 * Builds a Bullet capsule along one of three axes from a radius and an end-to-end height. The
 * setters bring their values into range before reporting the change, so MakeShape can use the
 * fields without checking them again.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REGISTER_CLASS(CapsuleCollider, Collider) {
  c.Property("center", &CapsuleCollider::center, &CapsuleCollider::SetCenter);
  c.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius, {0, 1000, 0.5f});
  c.Property("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight, {0, 1000, 2});
  // The axis, 0 to 2; the setter takes any other value as the Y axis.
  c.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection,
             {0, 2, 1, Outside::fallback});
}

void CapsuleCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
  radius_ = std::max(radius, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
  height_ = std::max(height, 0.0f);
  ShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
  direction_ = direction >= 0 && direction <= 2 ? direction : 1;
  ShapeChanged();
}

std::unique_ptr<ColliderShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
  const int axis = direction_;
  const float along = scale[axis];
  // A capsule's cross-section stays round, so the larger of the two scales across the axis is
  // used: scale (1, 2, 3) along y gives 3.
  const float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
  const float radius = radius_ * across;
  // Bullet wants only the part between the caps. Radius 0.5 and height 2 give 2 - 1 = 1; height
  // 0.5 is raised to the diameter and gives 0, a sphere.
  const float cylinder = std::max(height_ * along, 2 * radius) - 2 * radius;
  auto made = std::make_unique<ColliderShape>();
  if (axis == 0)
    made->shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
  else if (axis == 2)
    made->shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
  else
    made->shape = std::make_unique<btCapsuleShape>(radius, cylinder);
  made->offset = center_ * scale;
  return made;
}

}  // namespace engine
