#pragma once
// The physics world's record of one collider in it.
#include <memory>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ColliderShape.h"

namespace engine {

class Collider;
class Rigidbody;

struct PhysicsBody {
  Collider* collider = nullptr;
  // Set when this collider is the shape of a rigid body (object is then a
  // btRigidBody); none for colliders that only follow their transform.
  Rigidbody* rigidbody = nullptr;
  bool dynamic = false;  // moved by the simulation rather than its transform
  bool changed = true;   // to be made (again) at the next copy
  bool due = false;      // on the world's list for the next copy
  bool badPoseReported = false;
  std::unique_ptr<ColliderShape> shape;  // none: the collider has nothing to collide (not in the world)
  std::unique_ptr<btCollisionObject> object;
  Vector3 scale{1, 1, 1};  // the world scale the shape was made at
  int layer = 0;           // the object's layer when it was made, which its pairs were judged by
  // The pose the last step wrote into the transform of a dynamic body, so
  // that a move by code is told apart from the body's own.
  Vector3 writtenPosition{0, 0, 0};
  Quaternion writtenRotation{1, 0, 0, 0};
  Vector3 velocityBeforeStep{0, 0, 0};
};

}  // namespace engine
