/*
 * Turns state changes of a switch into tweens on its rotor. Awake finds the rotor by name,
 * SetState swaps the tweens and ignores a repeated state, and BeAttack moves it from wake to
 * active. A hit in another state starts no spin here.
 */
#include "combat/InteractiveSwitchTriggerPropeller.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/SampleSound2D.h"

using engine::TransformTweens;
using engine::Vector3;

void InteractiveSwitchTriggerPropeller::Awake() {
  InteractiveSwitchTrigger::Awake();
  if (engine::GameObject* top = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "top"))
    mFlabellum = top->transform();
}

void InteractiveSwitchTriggerPropeller::SetState(State value) {
  if (value == mState) return;
  mState = value;
  engine::Transform* rotor = mFlabellum.Get();
  // The new state is already stored, so a propeller without a rotor still changes state, with no
  // motion, effect or sound.
  if (!rotor) return;
  if (value == State::wake) {
    TransformTweens::PunchRotation(rotor, Vector3(0, 30, 0), 1, 10, 1);
  } else if (value == State::active) {
    engine::Tweens::Kill(rotor);
    // A run-up turn, then full speed.
    TransformTweens::LocalRotate(rotor, Vector3(0, 360, 0), 1, engine::RotateMode::FastBeyond360)
        ->SetRelative()
        ->SetEase(engine::Ease::InSine);
    // The one-second delay equals the run-up's length, so this loop takes over as that turn ends.
    TransformTweens::LocalRotate(rotor, Vector3(0, 360, 0), 0.5f, engine::RotateMode::FastBeyond360)
        ->SetRelative()
        ->SetEase(engine::Ease::Linear)
        ->SetDelay(1)
        ->SetLoops(-1, engine::LoopType::Incremental);
    GameManager::PlayQEXEffect("triggeritem_fan", rotor);
    SampleSound2D::PlayEffect("1031");
  }
}

void InteractiveSwitchTriggerPropeller::BeAttack(int32_t ATK) {
  InteractiveSwitchTrigger::BeAttack(ATK);
  if (mState == State::wake) SetState(State::active);
}

ENGINE_REGISTER_CLASS(InteractiveSwitchTriggerPropeller, InteractiveSwitchTrigger) {}
