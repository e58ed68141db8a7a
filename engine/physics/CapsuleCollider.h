#pragma once
// A capsule along one axis of the object's space (`direction` 0 = x, 1 = y,
// 2 = z); `height` is end to end, caps included, and never less than the
// diameter.
#include "engine/physics/Collider.h"

namespace engine {

class CapsuleCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  // Out-of-range axes read as y.
  void SetDirection(int direction);

  std::unique_ptr<ColliderShape> MakeShape(const Vector3& scale) const override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
  float height_ = 2;
  int direction_ = 1;
};

}  // namespace engine
