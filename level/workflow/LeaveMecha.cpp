/*
 * Clears the mecha, then raises onCreatePlayer at the node; the static event's listeners are
 * dropped at a process reset.
 */
#include "level/workflow/LeaveMecha.h"

#include "combat/Player.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "shell/SampleSound2D.h"

namespace BehaviorWorkflow {

engine::Event<engine::Transform*, bool> LeaveMecha::onCreatePlayer;

// The initialiser registers the reset as the program loads, with no call needed from a node.
const bool LeaveMecha::kResetRegistered = engine::Engine::AddProcessReset([] { onCreatePlayer.Clear(); });

void LeaveMecha::OnEnter() {
  Player* hero = Player::active();
  if (!hero || !hero->isMecha()) return;
  hero->Clear();
  SampleSound2D::PlayEffect("1039");
  onCreatePlayer.Raise(transform(), true);
}

ENGINE_REGISTER_CLASS_AS(LeaveMecha, Dependency, "BehaviorWorkflow.LeaveMecha", BehaviorWorkflow_LeaveMecha) {}

}  // namespace BehaviorWorkflow
