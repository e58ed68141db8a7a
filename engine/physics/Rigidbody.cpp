/*
 * Registers the body's properties and turns calls from game code into stored state. Forces and
 * torques either add up for the next step or change the velocities at once. A change of mass,
 * kinematic mode, detection mode or enabled state also goes through BodyChanged, which marks the
 * object in the physics world.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_CLASS(Rigidbody, Behaviour) {
  // A moving body needs a positive mass, and the solver a sane ratio between bodies.
  c.Property("mass", &Rigidbody::mass, &Rigidbody::SetMass, {0.01f, 10000, 1});
  c.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity);
  c.Property("drag", &Rigidbody::drag, &Rigidbody::SetDrag, {0, 1000, 0});
  c.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::SetAngularDrag, {0, 1000, 0.05f});
  c.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic);
  c.Property("collisionDetectionMode", &Rigidbody::collisionDetectionMode, &Rigidbody::SetCollisionDetectionMode);
}

void Rigidbody::OnEnable() { BodyChanged(); }
void Rigidbody::OnDisable() { BodyChanged(); }

void Rigidbody::SetMass(float mass) {
  // Written as a negation so that NaN, which fails the comparison, is refused too.
  if (!(mass > 0)) {
    Log::Error("rigid body on '{}': mass {} refused, it must be above zero", name(), mass);
    return;
  }
  mass_ = mass;
  BodyChanged();
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  // Setting the same value again returns here, so it does not mark the object once more.
  if (kinematic == isKinematic_) return;
  isKinematic_ = kinematic;
  BodyChanged();
}

void Rigidbody::SetCollisionDetectionMode(CollisionDetectionMode mode) {
  if (mode == detection_) return;
  detection_ = mode;
  BodyChanged();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: force_ += force; break;
    // With mass 2, an acceleration of 3 is stored as a force of 6, while an impulse of 3 adds 1.5
    // to the velocity.
    case ForceMode::Acceleration: force_ += force * mass_; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: torque_ += torque * mass_; break;
    case ForceMode::Impulse: torqueImpulse_ += torque; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
  }
}

void Rigidbody::BodyChanged() {
  Engine* engine = Engine::CurrentOrNull();
  // Without a current engine, a physics world or an owning object there is nothing to mark, and
  // the call does nothing.
  if (PhysicsWorld* world = engine ? engine->FindService<PhysicsWorld>() : nullptr; world && gameObject())
    world->MarkObjectChanged(gameObject());
}

}  // namespace engine
