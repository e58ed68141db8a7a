#pragma once
// The base of the collider components: a shape in the physics world while
// the component is enabled and its object active, placed by the object's
// transform (the world copies poses lazily: whatever code moved is seen by
// the next query or step). A trigger reports overlaps but does not push.
#include <cstdint>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"

namespace engine {

class Rigidbody;
struct ColliderShape;

class Collider : public Behaviour {
 public:
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The world box around the shape; empty at the object's position while
  // the collider is not in the world.
  Bounds bounds() const;
  // The rigid body on this object or the nearest ancestor, or none.
  Rigidbody* attachedRigidbody() const;

  // Results that tie on distance come in this order (creation order).
  uint64_t creationOrder() const { return creationOrder_; }

  // The shape in the collider's own space, at the transform's world scale;
  // none when there is nothing to collide with (logged once).
  virtual std::unique_ptr<ColliderShape> MakeShape(const Vector3& scale) const = 0;

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider();
  // A field that changes the shape was set: rebuild it before the next query.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  uint64_t creationOrder_;
  int bodyIndex_ = -1;  // the physics world's record, -1 while not in the world
};

}  // namespace engine
