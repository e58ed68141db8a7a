#pragma once
// Which colliders a query looks at (layer mask, trigger rule), and the order
// of its results.
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsBody.h"

namespace engine {

struct QueryFilter {
  int layerMask;
  QueryTriggerInteraction triggers;

  const PhysicsBody* Accept(const btCollisionObject* object) const {
    const auto* body = static_cast<const PhysicsBody*>(object->getUserPointer());
    if (!body) return nullptr;
    const Collider* c = body->collider;
    if (!((static_cast<uint32_t>(layerMask) >> c->gameObject()->layer()) & 1u)) return nullptr;
    if (c->isTrigger() && triggers == QueryTriggerInteraction::Ignore) return nullptr;
    return body;
  }
};

// Nearest first; equal distances in creation order.
inline bool Earlier(float distanceA, uint64_t orderA, float distanceB, uint64_t orderB) {
  return distanceA != distanceB ? distanceA < distanceB : orderA < orderB;
}

}  // namespace engine
