#pragma once
// Finds which pairs of colliders touch after each physics step and tells
// their objects when a pair starts touching (OnCollisionEnter, or
// OnTriggerEnter when either is a trigger) and when a trigger pair parts
// (OnTriggerExit, to the sides still in the world). Events are gathered
// first and delivered in a fixed order (pairs by their colliders' creation
// order), so callbacks may destroy or move anything.
#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

class btDispatcher;

namespace engine {

class PhysicsWorld;

class ContactTracker {
 public:
  void AfterStep(const PhysicsWorld& world, btDispatcher& dispatcher);

 private:
  struct Pair {
    Ref<Collider> a, b;  // a was created first
    uint64_t orderA = 0, orderB = 0;
    bool trigger = false;
    bool operator==(const Pair& o) const { return orderA == o.orderA && orderB == o.orderB; }
  };
  struct Enter {
    Pair pair;
    Collision forA, forB;
  };

  void Deliver(const PhysicsWorld& world, const std::vector<Pair>& exits, std::vector<Enter>& enters);

  std::vector<Pair> touching_;  // after the last step, sorted
  std::vector<Pair> current_;
};

}  // namespace engine
