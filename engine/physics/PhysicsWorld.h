#pragma once
// The engine's physics server: the colliders in the world (one collision
// object each, on Bullet), their rigid bodies stepped in the fixed steps, and
// the contacts reported after each step. Colliders join and leave it with
// their enable hooks. Poses are copied from the transforms lazily: before a
// query or a step, and only for the colliders whose transforms moved (or
// that changed) since the last copy, so a query costs the same however many
// colliders stand still.
#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

class Collider;
class ContactTracker;
class GameObject;
class Transform;

class PhysicsWorld final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Physics;

  PhysicsWorld();
  ~PhysicsWorld() override;

  static PhysicsWorld& Current() { return Engine::Current().Service<PhysicsWorld>(); }

  void Add(Collider* collider);
  void Remove(Collider* collider);
  // A collider's shape or flags changed: made again at the next copy.
  void MarkChanged(Collider* collider);
  // A rigid body on the object came, went or changed: its colliders are made again.
  void MarkObjectChanged(GameObject* object);

  // Brings every collision object up to date with the transforms.
  void Sync();
  void OnPhysicsStep(float dt) override;

  btCollisionWorld& collisionWorld() { return *world_; }
  const PhysicsBody* BodyOf(const Collider* collider) const;

  bool LayersCollide(int layer1, int layer2) const;
  void SetLayersCollide(int layer1, int layer2, bool collide);
  Vector3 gravity() const { return gravity_; }
  void SetGravity(const Vector3& gravity);

 private:
  void Build(PhysicsBody& body);
  void Unbuild(PhysicsBody& body);
  void Place(PhysicsBody& body);
  // Puts the body on the list for the next copy.
  void Due(PhysicsBody& body);
  // Sleeping bodies near a collider that moved or left are woken.
  void Disturb(const btCollisionObject& object);
  void WakeDisturbed();
  void PushRigidbodies(float dt);
  void PullRigidbodies();
  Rigidbody* BodyRigidbody(const Collider* collider) const;

  std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btOverlapFilterCallback> filter_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<std::unique_ptr<PhysicsBody>> bodies_;
  std::vector<PhysicsBody*> due_;      // to be made again or placed at the next copy
  std::vector<PhysicsBody*> dynamic_;  // the bodies the simulation moves, the only ones that sleep
  std::vector<Transform*> moved_;      // kept to spare an allocation at each copy
  std::vector<std::pair<btVector3, btVector3>> disturbed_;  // boxes where something moved or left
  std::array<uint32_t, 32> layerMasks_;  // bit b of entry a: layers a and b collide
  Vector3 gravity_{0, -9.81f, 0};
};

}  // namespace engine
