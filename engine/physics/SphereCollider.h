#pragma once
// A sphere at `center` in the object's space; scaled by the largest axis of
// the object's scale.
#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  const Vector3& center() const { return center_; }
  void SetCenter(const Vector3& center);
  float radius() const { return radius_; }
  void SetRadius(float radius);

  std::unique_ptr<ColliderShape> MakeShape(const Vector3& scale) const override;

 private:
  Vector3 center_{0, 0, 0};
  float radius_ = 0.5f;
};

}  // namespace engine
