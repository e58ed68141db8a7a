/*
 * Counts accepted hits and answers each with a faster spin, a sound and a reward event. BeAttack
 * asks canComboHit first, then updates the count and time that both the next check and Spin read.
 * The hit that reaches maxHitTimes switches to the end sound, the super reward and the end effect.
 */
#include "combat/InteractiveWindmill.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/SampleSound2D.h"

engine::Event<RowRef<SceneRewardTemplate>, engine::Transform*> InteractiveWindmill::onRewardsGetted;

// The event is static and outlives every windmill, so its listeners are dropped at a process
// reset.
const bool InteractiveWindmill::kResetRegistered = engine::Engine::AddProcessReset([] { onRewardsGetted.Clear(); });

bool InteractiveWindmill::canComboHit() const {
  return HitAcceptable(mHitTimes, mLastHitTime, maxHitTimes, minHitInterval);
}

void InteractiveWindmill::Awake() {
  InteractiveObject::Awake();
  if (engine::GameObject* effect = endEffect.Get()) effect->SetActive(false);
}

void InteractiveWindmill::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  // A refused hit leaves count and time as they were, so it does not restart the interval.
  if (!canComboHit()) return;
  ++mHitTimes;
  mLastHitTime = engine::Time::time();
  Spin();
  const bool last = mHitTimes == maxHitTimes;
  if (last)
    if (engine::GameObject* effect = endEffect.Get()) effect->SetActive(true);
  SampleSound2D::PlayEffect(last ? endSoundKey : genericSoundKey);
  const std::string& key = last ? superSceneRewardKey : genericSceneRewardKey;
  // With no listener the reward row is not even looked up.
  if (!onRewardsGetted.empty()) onRewardsGetted.Raise(SceneRewardTemplate::Tem(key), rewardsPoint.Get());
}

// Faster with every accepted hit: maxRpm at the last.
void InteractiveWindmill::Spin() {
  engine::Transform* rotor = flabellum.Get();
  // maxRpm may be 0 and is a divisor below; such a windmill never turns.
  if (!rotor || maxRpm <= 0) return;
  // The previous spin loops for ever, so it must end before a faster one starts on the same rotor.
  engine::Tweens::Kill(rotor);
  // Seconds per turn. With 8 hits and 60 rpm the first hit gives 60 * 8 / (60 * 1) = 8 s, the
  // eighth 1 s. BeAttack counts the hit before calling Spin, so mHitTimes is at least 1 here.
  const float turn = 60.0f * static_cast<float>(maxHitTimes) / (maxRpm * static_cast<float>(mHitTimes));
  engine::TransformTweens::LocalRotate(rotor, engine::Vector3(0, 0, 360), turn, engine::RotateMode::FastBeyond360)
      ->SetRelative()
      ->SetEase(engine::Ease::Linear)
      ->SetLoops(-1, engine::LoopType::Incremental);
}

ENGINE_REGISTER_CLASS(InteractiveWindmill, InteractiveObject) {
  c.Field("maxHitTimes", &InteractiveWindmill::maxHitTimes, {1, 1000, 8});
  c.Field("minHitInterval", &InteractiveWindmill::minHitInterval, {0, 60, 0.1f});
  c.Field("genericSoundKey", &InteractiveWindmill::genericSoundKey);
  c.Field("endSoundKey", &InteractiveWindmill::endSoundKey);
  c.Field("rewardsPoint", &InteractiveWindmill::rewardsPoint);
  c.Field("genericSceneRewardKey", &InteractiveWindmill::genericSceneRewardKey);
  c.Field("superSceneRewardKey", &InteractiveWindmill::superSceneRewardKey);
  c.Field("flabellum", &InteractiveWindmill::flabellum);
  // Ten turns a second at most: the spin is a looping tween of one turn, and
  // one far shorter would step through up to a billion turns in a frame.
  c.Field("maxRpm", &InteractiveWindmill::maxRpm, {0, 600, 60});
  c.Field("endEffect", &InteractiveWindmill::endEffect);
}
