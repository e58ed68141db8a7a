/*
 * Looks for the hero on every update, then writes the speed to its navigation agent once and
 * completes, even when the hero has no agent.
 */
#include "level/workflow/PlayerSpeed.h"

#include "combat/Player.h"
#include "engine/core/ClassRegistry.h"

namespace BehaviorWorkflow {

bool PlayerSpeed::OnUpdate(float) {
  Player* hero = Player::active();
  if (!hero) return false;
  if (engine::NavMeshAgent* agent = hero->agent()) agent->speed = speed;
  return true;
}

ENGINE_REGISTER_CLASS_AS(PlayerSpeed, Dependency, "BehaviorWorkflow.PlayerSpeed", BehaviorWorkflow_PlayerSpeed) {
  c.Field("speed", &PlayerSpeed::speed, {0.5f, 20, 3.5f});
}

}  // namespace BehaviorWorkflow
