#pragma once
// Makes the object's colliders move under forces and gravity in the fixed
// steps, the physics step writing the pose back into the transform. The
// first collider on the same object is the body's shape; colliders on
// other objects of its hierarchy follow their transforms. A kinematic body
// follows its transform and pushes dynamic bodies without being pushed.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"

namespace engine {

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };
ENGINE_REGISTER_ENUM(ForceMode, {{"Force", ForceMode::Force},
                                 {"Acceleration", ForceMode::Acceleration},
                                 {"Impulse", ForceMode::Impulse},
                                 {"VelocityChange", ForceMode::VelocityChange}})

// Continuous detection sweeps a fast body between steps, so it cannot pass
// through thin colliders.
enum class CollisionDetectionMode { Discrete, Continuous };
ENGINE_REGISTER_ENUM(CollisionDetectionMode,
                     {{"Discrete", CollisionDetectionMode::Discrete}, {"Continuous", CollisionDetectionMode::Continuous}})

class Rigidbody : public Behaviour {
 public:
  Rigidbody() { ++existing_; }
  ~Rigidbody() override { --existing_; }
  // How many exist, in any state: with none, a search for one can stop at once.
  static int existing() { return existing_; }

  float mass() const { return mass_; }
  // Values not above zero are refused (logged); the mass stays.
  void SetMass(float mass);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use) { useGravity_ = use; }
  // Velocity lost per second, as a fraction: v *= max(0, 1 - drag * dt).
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag < 0 ? 0 : drag; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag < 0 ? 0 : drag; }
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  CollisionDetectionMode collisionDetectionMode() const { return detection_; }
  void SetCollisionDetectionMode(CollisionDetectionMode mode);

  // World space, metres and radians per second.
  const Vector3& velocity() const { return velocity_; }
  void SetVelocity(const Vector3& v) { velocity_ = v; }
  const Vector3& angularVelocity() const { return angularVelocity_; }
  void SetAngularVelocity(const Vector3& w) { angularVelocity_ = w; }

  // Forces and accelerations act over the next fixed step; impulses and
  // velocity changes act at once.
  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;
  void BodyChanged();

  float mass_ = 1;
  bool useGravity_ = true;
  float drag_ = 0;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  CollisionDetectionMode detection_ = CollisionDetectionMode::Discrete;
  Vector3 velocity_{0, 0, 0};
  Vector3 angularVelocity_{0, 0, 0};
  Vector3 force_{0, 0, 0};   // for the next step
  Vector3 torque_{0, 0, 0};  // for the next step
  Vector3 torqueImpulse_{0, 0, 0};  // turned into spin by the body's inertia
  static inline int existing_ = 0;
};

}  // namespace engine
