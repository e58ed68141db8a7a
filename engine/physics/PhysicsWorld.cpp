#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

const PhysicsBody* BodyOfProxy(const btBroadphaseProxy* proxy) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  return object ? static_cast<const PhysicsBody*>(object->getUserPointer()) : nullptr;
}

// Decides which pairs of colliders the simulation looks at: a pair needs a
// rigid body on one side, a dynamic one unless a trigger is involved, never
// two colliders of one object, and layers that collide.
class PairFilter final : public btOverlapFilterCallback {
 public:
  explicit PairFilter(const PhysicsWorld& world) : world_(world) {}
  bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override {
    const PhysicsBody* a = BodyOfProxy(proxy0);
    const PhysicsBody* b = BodyOfProxy(proxy1);
    if (!a || !b) return false;
    const GameObject* objectA = a->collider->gameObject();
    const GameObject* objectB = b->collider->gameObject();
    if (objectA == objectB) return false;
    if (!a->dynamic && !b->dynamic) {
      // The cheap test first: this runs for every overlap a moving collider finds.
      if (!a->collider->isTrigger() && !b->collider->isTrigger()) return false;
      if (!a->collider->attachedRigidbody() && !b->collider->attachedRigidbody()) return false;
    }
    return world_.LayersCollide(objectA->layer(), objectB->layer());
  }

 private:
  const PhysicsWorld& world_;
};

// Degenerate scales would give the library empty shapes to divide by.
Vector3 ShapeScale(const Transform* t) { return glm::max(glm::abs(t->lossyScale()), Vector3(1e-6f)); }

bool Finite(const Transform* t) { return IsFinite(t->position()) && IsFinite(t->rotation()) && IsFinite(t->lossyScale()); }

// Beyond this the library's squared lengths overflow a float, so a shape
// reaching further is as unusable as one placed at no number.
constexpr btScalar kReach = 1e18f;

bool WithinReach(const btCollisionShape& shape, const btTransform& pose) {
  btVector3 lo, hi;
  shape.getAabb(pose, lo, hi);
  for (int i = 0; i < 3; ++i)
    if (!(lo[i] >= -kReach && hi[i] <= kReach)) return false;  // NaN fails too
  return true;
}

btTransform ShapePose(const Transform* t, const Vector3& offset) {
  const Quaternion rotation = t->rotation();
  return btTransform(ToBt(rotation), ToBt(t->position() + rotation * offset));
}

}  // namespace

PhysicsWorld::PhysicsWorld()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>()),
      dispatcher_(std::make_unique<btCollisionDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      filter_(std::make_unique<PairFilter>(*this)),
      contacts_(std::make_unique<ContactTracker>()) {
  world_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                     configuration_.get());
  world_->getPairCache()->setOverlapFilterCallback(filter_.get());
  world_->setGravity(ToBt(gravity_));
  layerMasks_.fill(0xFFFFFFFFu);
}

PhysicsWorld::~PhysicsWorld() {
  for (auto& body : bodies_) Unbuild(*body);
}

void PhysicsWorld::Add(Collider* collider) {
  if (collider->bodyIndex_ >= 0) return;
  collider->bodyIndex_ = static_cast<int>(bodies_.size());
  auto body = std::make_unique<PhysicsBody>();
  body->collider = collider;
  Due(*body);
  bodies_.push_back(std::move(body));
  collider->transform()->Watch();
  // A collider that comes first on a rigid body's object takes over as its shape.
  if (collider->GetComponent<Rigidbody>()) MarkObjectChanged(collider->gameObject());
}

void PhysicsWorld::Remove(Collider* collider) {
  const int index = collider->bodyIndex_;
  if (index < 0) return;
  PhysicsBody& body = *bodies_[static_cast<size_t>(index)];
  Unbuild(body);
  if (body.due) std::erase(due_, &body);
  collider->transform()->Unwatch();
  if (static_cast<size_t>(index) != bodies_.size() - 1) {
    std::swap(bodies_[static_cast<size_t>(index)], bodies_.back());
    bodies_[static_cast<size_t>(index)]->collider->bodyIndex_ = index;
  }
  bodies_.pop_back();
  collider->bodyIndex_ = -1;
  if (collider->GetComponent<Rigidbody>()) MarkObjectChanged(collider->gameObject());
}

void PhysicsWorld::MarkChanged(Collider* collider) {
  if (collider->bodyIndex_ < 0) return;
  PhysicsBody& body = *bodies_[static_cast<size_t>(collider->bodyIndex_)];
  body.changed = true;
  Due(body);
}

void PhysicsWorld::Due(PhysicsBody& body) {
  if (body.due) return;
  body.due = true;
  due_.push_back(&body);
}

void PhysicsWorld::MarkObjectChanged(GameObject* object) {
  for (Collider* collider : object->GetComponents<Collider>()) MarkChanged(collider);
}

const PhysicsBody* PhysicsWorld::BodyOf(const Collider* collider) const {
  return collider->bodyIndex_ >= 0 ? bodies_[static_cast<size_t>(collider->bodyIndex_)].get() : nullptr;
}

bool PhysicsWorld::LayersCollide(int layer1, int layer2) const {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return true;
  return (layerMasks_[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

void PhysicsWorld::SetLayersCollide(int layer1, int layer2, bool collide) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("layer collision between {} and {}: layers are 0 to 31", layer1, layer2);
    return;
  }
  auto set = [&](int a, int b) {
    uint32_t& mask = layerMasks_[static_cast<size_t>(a)];
    mask = collide ? (mask | (1u << b)) : (mask & ~(1u << b));
  };
  set(layer1, layer2);
  set(layer2, layer1);
  // Pairs already found were judged by the old matrix.
  for (auto& body : bodies_) {
    body->changed = true;
    Due(*body);
  }
}

void PhysicsWorld::SetGravity(const Vector3& gravity) {
  gravity_ = gravity;
  world_->setGravity(ToBt(gravity));
}

Rigidbody* PhysicsWorld::BodyRigidbody(const Collider* collider) const {
  Rigidbody* rigidbody = collider->GetComponent<Rigidbody>();
  if (!rigidbody || !rigidbody->isActiveAndEnabled()) return nullptr;
  for (const Collider* c : collider->gameObject()->GetComponents<Collider>())
    if (c->bodyIndex_ >= 0) return c == collider ? rigidbody : nullptr;
  return nullptr;
}

void PhysicsWorld::Build(PhysicsBody& body) {
  Collider* collider = body.collider;
  const Transform* t = collider->transform();
  // A placement that is not a number, or one the library's arithmetic
  // overflows at, would corrupt its trees; the collider waits (made again
  // at a later copy) until it is one.
  const auto leaveOut = [&] {
    if (!body.badPoseReported)
      Log::Error("collider on '{}' is left out of the world: its placement is not finite", collider->name());
    body.badPoseReported = true;
    body.changed = true;
    body.shape.reset();
  };
  if (!Finite(t)) return leaveOut();
  body.scale = ShapeScale(t);
  body.layer = collider->gameObject()->layer();
  body.shape = collider->MakeShape(body.scale);
  if (!body.shape || !body.shape->shape) {
    body.shape.reset();
    return;
  }
  btCollisionShape* shape = body.shape->shape.get();
  const btTransform pose = ShapePose(t, body.shape->offset);
  if (!WithinReach(*shape, pose)) return leaveOut();
  body.badPoseReported = false;
  body.rigidbody = BodyRigidbody(collider);
  body.dynamic = false;
  if (body.rigidbody) {
    Rigidbody& rb = *body.rigidbody;
    // The library simulates only convex shapes; a mesh body follows its transform.
    const bool canMove = !rb.isKinematic() && shape->isConvex();
    if (!rb.isKinematic() && !canMove)
      Log::Warning("rigid body on '{}' is kinematic: its mesh collider cannot be simulated", collider->name());
    btVector3 inertia(0, 0, 0);
    if (canMove) shape->calculateLocalInertia(rb.mass(), inertia);
    btRigidBody::btRigidBodyConstructionInfo info(canMove ? rb.mass() : 0, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    auto made = std::make_unique<btRigidBody>(info);
    made->setDamping(0, 0);  // drag is applied as its own rule before each step
    if (canMove) {
      body.dynamic = true;
      dynamic_.push_back(&body);
      made->setLinearVelocity(ToBt(rb.velocity()));
      made->setAngularVelocity(ToBt(rb.angularVelocity()));
      if (rb.collisionDetectionMode() == CollisionDetectionMode::Continuous) {
        btVector3 centre;
        btScalar radius;
        shape->getBoundingSphere(centre, radius);
        made->setCcdMotionThreshold(radius * 0.5f);
        made->setCcdSweptSphereRadius(radius * 0.2f);
      }
    } else {
      made->setCollisionFlags(made->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      made->setActivationState(DISABLE_DEACTIVATION);
    }
    body.object = std::move(made);
  } else {
    body.object = std::make_unique<btCollisionObject>();
    body.object->setCollisionShape(shape);
    body.object->setWorldTransform(pose);
    body.object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
  }
  if (collider->isTrigger())
    body.object->setCollisionFlags(body.object->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  body.object->setUserPointer(&body);
  body.object->setInterpolationWorldTransform(pose);
  body.writtenPosition = t->position();
  body.writtenRotation = t->rotation();
  // Every object in one filter group: the pair filter above decides.
  if (auto* rigid = btRigidBody::upcast(body.object.get())) {
    world_->addRigidBody(rigid, 1, -1);
    if (body.dynamic) rigid->setGravity(ToBt(body.rigidbody->useGravity() ? gravity_ : Vector3(0)));
  } else {
    world_->addCollisionObject(body.object.get(), 1, -1);
  }
}

void PhysicsWorld::Disturb(const btCollisionObject& object) {
  btVector3 lo, hi;
  object.getCollisionShape()->getAabb(object.getWorldTransform(), lo, hi);
  disturbed_.push_back({lo, hi});
}

void PhysicsWorld::WakeDisturbed() {
  if (disturbed_.empty()) return;
  const btVector3 reach(0.1f, 0.1f, 0.1f);
  for (PhysicsBody* body : dynamic_) {
    if (body->object->isActive()) continue;
    btVector3 lo, hi;
    body->object->getCollisionShape()->getAabb(body->object->getWorldTransform(), lo, hi);
    for (const auto& [dlo, dhi] : disturbed_)
      if (TestAabbAgainstAabb2(lo - reach, hi + reach, dlo, dhi)) {
        body->object->activate(true);
        break;
      }
  }
  disturbed_.clear();
}

void PhysicsWorld::Unbuild(PhysicsBody& body) {
  if (body.object) {
    // Bodies asleep on it must notice that it is gone.
    Disturb(*body.object);
    if (auto* rigid = btRigidBody::upcast(body.object.get()))
      world_->removeRigidBody(rigid);
    else
      world_->removeCollisionObject(body.object.get());
  }
  body.object.reset();
  body.shape.reset();
  body.rigidbody = nullptr;
  if (body.dynamic) std::erase(dynamic_, &body);
  body.dynamic = false;
}

void PhysicsWorld::Place(PhysicsBody& body) {
  if (!body.object) return;
  const Transform* t = body.collider->transform();
  if (!Finite(t) || ShapeScale(t) != body.scale) {
    Unbuild(body);
    Build(body);
    return;
  }
  const btTransform pose = ShapePose(t, body.shape->offset);
  if (!WithinReach(*body.object->getCollisionShape(), pose)) {
    Unbuild(body);
    Build(body);
    return;
  }
  if (body.dynamic) {
    if (t->position() == body.writtenPosition && t->rotation() == body.writtenRotation) return;
    // Moved by code: the body is put there, keeping its velocity.
    body.object->setWorldTransform(pose);
    body.object->setInterpolationWorldTransform(pose);
    body.object->activate(true);
    body.writtenPosition = t->position();
    body.writtenRotation = t->rotation();
  } else {
    if (body.object->getWorldTransform() == pose) return;
    Disturb(*body.object);
    body.object->setWorldTransform(pose);
    Disturb(*body.object);
  }
  world_->updateSingleAabb(body.object.get());
}

void PhysicsWorld::Sync() {
  Transform::TakeMoved(moved_);
  for (Transform* t : moved_)
    for (Component* component : t->gameObject()->components())
      if (auto* collider = ComponentAs<Collider>(component)) {
        // The list is the process's: a collider of another engine's world is not ours to place.
        const auto index = static_cast<size_t>(collider->bodyIndex_);
        if (collider->bodyIndex_ >= 0 && index < bodies_.size() && bodies_[index]->collider == collider)
          Due(*bodies_[index]);
      }
  moved_.clear();
  if (due_.empty()) return;
  // In the world's own order, as a walk over every body would meet them, so
  // the library sees its changes in the same sequence.
  std::sort(due_.begin(), due_.end(),
            [](const PhysicsBody* a, const PhysicsBody* b) { return a->collider->bodyIndex_ < b->collider->bodyIndex_; });
  for (PhysicsBody* body : due_) {
    body->due = false;
    if (body->changed) {
      body->changed = false;
      Unbuild(*body);
      Build(*body);
    } else {
      Place(*body);
    }
  }
  due_.clear();
  WakeDisturbed();
}

void PhysicsWorld::PushRigidbodies(float dt) {
  for (auto& body : bodies_) {
    body->velocityBeforeStep = Vector3(0);
    // A collider whose shape could not be made has no object in the world.
    auto* rigid = body->object ? btRigidBody::upcast(body->object.get()) : nullptr;
    if (!rigid) continue;
    if (!body->dynamic) {
      body->velocityBeforeStep = FromBt(rigid->getLinearVelocity());
      continue;
    }
    Rigidbody& rb = *body->rigidbody;
    rb.velocity_ *= std::max(0.0f, 1 - rb.drag_ * dt);
    rb.angularVelocity_ *= std::max(0.0f, 1 - rb.angularDrag_ * dt);
    rigid->setLinearVelocity(ToBt(rb.velocity_));
    rigid->setAngularVelocity(ToBt(rb.angularVelocity_));
    rigid->setGravity(ToBt(rb.useGravity_ ? gravity_ : Vector3(0)));
    rigid->applyCentralForce(ToBt(rb.force_));
    rigid->applyTorque(ToBt(rb.torque_));
    rigid->applyTorqueImpulse(ToBt(rb.torqueImpulse_));
    if (rb.force_ != Vector3(0) || rb.torque_ != Vector3(0) || rb.torqueImpulse_ != Vector3(0) ||
        rb.velocity_ != FromBt(rigid->getLinearVelocity()))
      rigid->activate(true);
    rb.force_ = rb.torque_ = rb.torqueImpulse_ = Vector3(0);
    body->velocityBeforeStep = rb.velocity_;
  }
}

void PhysicsWorld::PullRigidbodies() {
  for (auto& body : bodies_) {
    if (!body->dynamic) continue;
    auto* rigid = btRigidBody::upcast(body->object.get());
    Transform* t = body->collider->transform();
    const btTransform& pose = rigid->getWorldTransform();
    const Quaternion rotation = FromBt(pose.getRotation());
    t->SetRotation(rotation);
    t->SetPosition(FromBt(pose.getOrigin()) - rotation * body->shape->offset);
    body->writtenPosition = t->position();
    body->writtenRotation = t->rotation();
    body->rigidbody->velocity_ = FromBt(rigid->getLinearVelocity());
    body->rigidbody->angularVelocity_ = FromBt(rigid->getAngularVelocity());
  }
}

void PhysicsWorld::OnPhysicsStep(float dt) {
  // Pairs were judged by the layers their objects had; an object that moved
  // to another layer is judged again.
  for (auto& body : bodies_)
    if (body->object && body->layer != body->collider->gameObject()->layer()) MarkChanged(body->collider);
  Sync();
  WakeDisturbed();  // removals since the last copy
  PushRigidbodies(dt);
  world_->stepSimulation(dt, 0);
  PullRigidbodies();
  contacts_->AfterStep(*this, *dispatcher_);
}

}  // namespace engine
