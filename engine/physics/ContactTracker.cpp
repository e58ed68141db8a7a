/*
 * Turns Bullet's contact manifolds into enter and exit events. After a step it gathers the
 * touching pairs, compares them with the sorted list kept from the step before, stores the new
 * list and only then calls the behaviours. Colliders are held by Ref and looked up again between
 * callbacks, because a callback may destroy them.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Orders pairs by the older collider, then by the younger: (1, 5) comes before (2, 3). The binary
// searches and the sorts must share this order.
bool Before(const auto& x, const auto& y) { return x.orderA != y.orderA ? x.orderA < y.orderA : x.orderB < y.orderB; }

// Every behaviour of the collider's object, and of its rigid body's object
// when that is another one.
template <typename F>
void ForReceivers(Collider* collider, F&& call) {
  std::vector<GameObject*> objects{collider->gameObject()};
  if (Rigidbody* rb = collider->attachedRigidbody(); rb && rb->gameObject() != objects[0])
    objects.push_back(rb->gameObject());
  for (GameObject* object : objects) {
    // The list is taken before the first call, and each entry is looked up just before its own, so
    // a callback may add or destroy behaviours without upsetting the loop.
    std::vector<Ref<Behaviour>> receivers;
    for (Behaviour* b : object->GetComponents<Behaviour>()) receivers.emplace_back(b);
    for (const Ref<Behaviour>& ref : receivers)
      if (Behaviour* b = ref.Get()) CallContained("contact callback", b, [&] { call(b); });
  }
}

}  // namespace

void ContactTracker::AfterStep(const PhysicsWorld& world, btDispatcher& dispatcher) {
  current_.clear();
  std::vector<Enter> enters;
  const int manifolds = dispatcher.getNumManifolds();
  for (int m = 0; m < manifolds; ++m) {
    const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
    const auto* bodyA = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
    const auto* bodyB = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
    // A manifold can outlive its points while the two bounding boxes still overlap, so one without
    // points is no contact.
    if (!bodyA || !bodyB || manifold->getNumContacts() == 0) continue;
    // Bullet may give the two bodies in either order. Putting the older collider first makes a
    // pair compare equal from step to step; the swap is remembered because the contact normal
    // depends on it.
    bool swapped = bodyB->collider->creationOrder() < bodyA->collider->creationOrder();
    if (swapped) std::swap(bodyA, bodyB);
    Pair pair{bodyA->collider, bodyB->collider, bodyA->collider->creationOrder(), bodyB->collider->creationOrder(),
              bodyA->collider->isTrigger() || bodyB->collider->isTrigger()};
    // Two bodies can have more than one manifold, but a pair is listed once.
    if (std::find(current_.begin(), current_.end(), pair) != current_.end()) continue;
    // A pair starts touching when a point reaches the surface, and keeps
    // touching while the library keeps points near it, so a body settling
    // on another does not flicker in and out.
    const bool was =
        std::binary_search(touching_.begin(), touching_.end(), pair, [](auto& x, auto& y) { return Before(x, y); });
    bool reached = false;
    for (int i = 0; i < manifold->getNumContacts() && !reached; ++i)
      reached = manifold->getContactPoint(i).getDistance() <= 0;
    // A new pair needs a point at distance 0 or less. A new pair whose nearest point is at 0.01 is
    // dropped here, while one that already touched stays in the list.
    if (!was && !reached) continue;
    current_.push_back(pair);
    if (was) continue;
    Enter enter{pair, {}, {}};
    if (!pair.trigger) {
      // forA is what A's side receives, so it names B as the other collider, and the reverse for
      // forB.
      enter.forA.collider = bodyB->collider;
      enter.forB.collider = bodyA->collider;
      // The other's velocity minus one's own: with A at rest and B falling at (0, -5, 0), A is
      // told (0, -5, 0) and B (0, 5, 0).
      enter.forA.relativeVelocity = bodyB->velocityBeforeStep - bodyA->velocityBeforeStep;
      enter.forB.relativeVelocity = -enter.forA.relativeVelocity;
      for (int i = 0; i < manifold->getNumContacts(); ++i) {
        const btManifoldPoint& p = manifold->getContactPoint(i);
        // Points still apart are left out, so the contacts of an enter event have a separation of
        // 0 or less.
        if (p.getDistance() > 0) continue;
        const Vector3 point = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
        // The library's normal points from its second body towards its first.
        const Vector3 towardsA = swapped ? -FromBt(p.m_normalWorldOnB) : FromBt(p.m_normalWorldOnB);
        enter.forA.contacts.push_back({point, towardsA, p.getDistance(), bodyA->collider, bodyB->collider});
        enter.forB.contacts.push_back({point, -towardsA, p.getDistance(), bodyB->collider, bodyA->collider});
      }
    }
    enters.push_back(std::move(enter));
  }
  // Needed for the search for exits below, and for the search in touching_ at the next step.
  std::sort(current_.begin(), current_.end(), [](auto& x, auto& y) { return Before(x, y); });
  std::sort(enters.begin(), enters.end(), [](auto& x, auto& y) { return Before(x.pair, y.pair); });
  std::vector<Pair> exits;
  for (const Pair& pair : touching_)
    if (!std::binary_search(current_.begin(), current_.end(), pair, [](auto& x, auto& y) { return Before(x, y); }))
      exits.push_back(pair);
  // Done before delivery, so the stored state is complete when callbacks run. The old list becomes
  // the buffer that the next step clears.
  std::swap(touching_, current_);
  Deliver(world, exits, enters);
}

void ContactTracker::Deliver(const PhysicsWorld& world, const std::vector<Pair>& exits, std::vector<Enter>& enters) {
  for (const Pair& pair : exits) {
    // There is no exit event for solid pairs.
    if (!pair.trigger) continue;
    Collider* a = pair.a.Get();
    Collider* b = pair.b.Get();
    if (a && b && world.BodyOf(a)) ForReceivers(a, [&](Behaviour* r) { r->OnTriggerExit(b); });
    // Looked up again, since the callbacks on the first side may have destroyed either collider.
    a = pair.a.Get();
    b = pair.b.Get();
    if (a && b && world.BodyOf(b)) ForReceivers(b, [&](Behaviour* r) { r->OnTriggerExit(a); });
  }
  for (Enter& enter : enters) {
    for (int side = 0; side < 2; ++side) {
      Collider* self = (side == 0 ? enter.pair.a : enter.pair.b).Get();
      Collider* other = (side == 0 ? enter.pair.b : enter.pair.a).Get();
      // Once either collider is gone, the rest of this pair's enter event is dropped, for both
      // sides.
      if (!self || !other) break;
      if (enter.pair.trigger)
        ForReceivers(self, [&](Behaviour* r) { r->OnTriggerEnter(other); });
      else
        ForReceivers(self, [&](Behaviour* r) { r->OnCollisionEnter(side == 0 ? enter.forA : enter.forB); });
    }
  }
}

}  // namespace engine
