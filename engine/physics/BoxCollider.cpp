/*
 * Builds a Bullet box from a centre and a size. Either setter stores its value and then reports
 * the change, so that a collider in the world gets a new shape.
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/physics/ColliderShape.h"

namespace engine {

ENGINE_REGISTER_CLASS(BoxCollider, Collider) {
  c.Property("center", &BoxCollider::center, &BoxCollider::SetCenter);
  c.Property("size", &BoxCollider::size, &BoxCollider::SetSize);
}

void BoxCollider::SetCenter(const Vector3& center) {
  center_ = center;
  ShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

std::unique_ptr<ColliderShape> BoxCollider::MakeShape(const Vector3& scale) const {
  auto made = std::make_unique<ColliderShape>();
  // btBoxShape takes half extents: size (2, 1, 4) at scale 1 gives (1, 0.5, 2), and the margin
  // below is then min(0.04, 0.05) = 0.04.
  const Vector3 half = size_ * scale * 0.5f;
  auto box = std::make_unique<btBoxShape>(ToBt(half));
  // The box's margin lies inside it; a thin box keeps a margin that fits.
  box->setMargin(std::min(0.04f, 0.1f * std::min({half.x, half.y, half.z})));
  made->shape = std::move(box);
  made->offset = center_ * scale;
  return made;
}

}  // namespace engine
