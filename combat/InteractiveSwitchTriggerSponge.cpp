/*
 * Shows a switch by fading its material and scaling its transform. Awake fades the body to alpha
 * 0, waking only shakes the transform, and the active state brings alpha and scale to 1. BeAttack
 * makes that last step from wake alone.
 */
#include "combat/InteractiveSwitchTriggerSponge.h"

#include "engine/core/ClassRegistry.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/SampleSound2D.h"

void InteractiveSwitchTriggerSponge::Awake() {
  InteractiveSwitchTrigger::Awake();
  mBody = GetComponent<engine::MeshRenderer>();
  FadeBody(0, 0.1f);
  if (awake) SetState(State::wake);
}

void InteractiveSwitchTriggerSponge::SetState(State value) {
  if (value == mState) return;
  mState = value;
  engine::Transform* t = transform();
  if (value == State::wake) {
    engine::TransformTweens::PunchRotation(t, engine::Vector3(0, 45, 0), 1, 10, 1);
  } else if (value == State::active) {
    engine::Tweens::Kill(t, true);
    engine::TransformTweens::Scale(t, 1, 0.6f)->SetEase(engine::Ease::OutBounce);
    // A hit within 0.1 s of Awake would otherwise leave the fade to 0 and the fade to 1 both
    // writing _Color.
    if (mBody) engine::Tweens::Kill(mBody.Get());
    FadeBody(1, 0.15f);
    SampleSound2D::PlayEffect("1051");
  }
}

void InteractiveSwitchTriggerSponge::BeAttack(int32_t ATK) {
  InteractiveSwitchTrigger::BeAttack(ATK);
  if (mState == State::wake) SetState(State::active);
}

void InteractiveSwitchTriggerSponge::FadeBody(float alpha, float duration) {
  engine::MeshRenderer* body = mBody.Get();
  if (!body || !body->material()) return;
  // Starts from the material's present colour so that the tween changes alpha alone.
  engine::Color color = body->material()->GetColor("_Color");
  color.a = alpha;
  engine::MaterialTweens::Color(body, "_Color", color, duration);
}

ENGINE_REGISTER_CLASS(InteractiveSwitchTriggerSponge, InteractiveSwitchTrigger) {
  c.Field("awake", &InteractiveSwitchTriggerSponge::awake);
}
