/*
 * Ties a collider component to the physics world: enabling adds it, disabling removes it, and
 * changes to its fields are passed on as marks while it has a record there. Each collider also
 * takes a number at construction that orders it among the others.
 */
#include "engine/physics/Collider.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {
uint64_t gCreated = 0;
}  // namespace

ENGINE_REGISTER_CLASS(Collider, Behaviour) { c.Property("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger); }

Collider::Collider() : creationOrder_(++gCreated) {}

void Collider::OnEnable() { PhysicsWorld::Current().Add(this); }
void Collider::OnDisable() { PhysicsWorld::Current().Remove(this); }

void Collider::SetIsTrigger(bool trigger) {
  // Setting the same value again marks nothing, which spares a needless rebuild.
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

void Collider::ShapeChanged() {
  // Outside the world there is no record to mark.
  if (bodyIndex_ >= 0) PhysicsWorld::Current().MarkChanged(this);
}

Rigidbody* Collider::attachedRigidbody() const {
  // The pair filter asks this for every overlap a moving trigger finds.
  return Rigidbody::existing() > 0 ? GetComponentInParent<Rigidbody>(true) : nullptr;
}

Bounds Collider::bounds() const {
  if (bodyIndex_ >= 0) {
    PhysicsWorld& world = PhysicsWorld::Current();
    // Brings the world up to date first, so the box reflects transforms moved since the last step.
    world.Sync();
    if (const PhysicsBody* body = world.BodyOf(this); body && body->object) {
      btVector3 lo, hi;
      body->object->getCollisionShape()->getAabb(body->object->getWorldTransform(), lo, hi);
      return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
    }
  }
  return Bounds{transform()->position(), Vector3(0)};
}

}  // namespace engine
