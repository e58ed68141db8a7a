#pragma once
// A contact as delivered to OnCollisionEnter: the other side, where the two
// touch, and how fast they met. Valid during the callback only.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point{0, 0, 0};   // world space, midway between the two surfaces
  Vector3 normal{0, 0, 0};  // unit, pointing from the other collider towards this one
  float separation = 0;     // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;  // the other collider
  Vector3 relativeVelocity{0, 0, 0};  // the other's velocity minus this one's
  std::vector<ContactPoint> contacts;

  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
