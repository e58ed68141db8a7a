/*
 * Makes the lava switch's change to active visible and audible, once. Any hit asks for that state,
 * even if the switch was never woken.
 */
#include "combat/InteractiveSwitchTriggerLava.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/render/Renderer.h"
#include "engine/tween/MaterialTweens.h"
#include "shell/SampleSound2D.h"

namespace {

constexpr float kFireEffectLife = 8;

}  // namespace

void InteractiveSwitchTriggerLava::SetState(State value) {
  // Active is final: later hits and script calls end here, so the effects cannot replay.
  if (value == mState || mState == State::active) return;
  mState = value;
  // Waking, or going back to idle, changes the state without any show.
  if (value != State::active) return;
  if (auto* magma = TovUtils::FindComponent<engine::MeshRenderer>(gameObject(), "magma"))
    engine::MaterialTweens::Float(magma, "_lenque", 1, 0.3f);
  GameManager::PlayQEXEffect("Interactive_fire_disappear", transform(), kFireEffectLife);
  SampleSound2D::PlayEffect("1052");
}

void InteractiveSwitchTriggerLava::BeAttack(int32_t ATK) {
  InteractiveSwitchTrigger::BeAttack(ATK);
  SetState(State::active);
}

ENGINE_REGISTER_CLASS(InteractiveSwitchTriggerLava, InteractiveSwitchTrigger) {}
