/*
 * Counts accepted hits on a box and announces a reward for each through onRewardsGetted; paying it
 * out is left to the listeners. BeAttack filters a hit through canComboHit, records it, jolts the
 * box, and opens it on the last one. Since the count is never reset here, an opened box accepts no
 * more hits.
 */
#include "combat/InteractiveRewardBox.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/SampleSound2D.h"

engine::Event<RowRef<SceneRewardTemplate>, engine::Transform*> InteractiveRewardBox::onRewardsGetted;

const bool InteractiveRewardBox::kResetRegistered =
    engine::Engine::AddProcessReset([] { onRewardsGetted.Clear(); });

bool InteractiveRewardBox::canComboHit() const {
  return HitAcceptable(mHitTimes, mLastHitTime, maxHitTimes, minHitInterval);
}

void InteractiveRewardBox::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  // The same test answers the scene's combo question, so it must run before the count and time
  // change below.
  if (!canComboHit()) return;
  ++mHitTimes;
  mLastHitTime = engine::Time::time();
  Jolt();
  // With a limit of 8, hits 1 to 7 use the generic sound and reward, and the 8th uses the end
  // sound and the super reward.
  const bool last = mHitTimes == maxHitTimes;
  if (last) Open();
  SampleSound2D::PlayEffect(last ? endSoundKey : genericSoundKey);
  const std::string& key = last ? superSceneRewardKey : genericSceneRewardKey;
  if (!onRewardsGetted.empty()) onRewardsGetted.Raise(SceneRewardTemplate::Tem(key), rewardsPoint.Get());
}

void InteractiveRewardBox::Jolt() {
  engine::Transform* t = transform();
  // Completes the previous jolt first: the turn is relative, so cutting one short would leave the
  // box askew. Eight full jolts of 45 degrees add up to one whole turn.
  engine::Tweens::Kill(t, true);
  engine::TransformTweens::PunchScale(t, engine::Vector3(0.25f), 1, 10, 1);
  engine::TransformTweens::LocalRotate(t, engine::Vector3(0, 45, 0), 0.5f)
      ->SetRelative()
      ->SetEase(engine::Ease::OutBack);
}

void InteractiveRewardBox::Open() {
  // Only the renderer is switched off; deactivating the object would hide its child "CompletedBox"
  // too.
  if (auto* renderer = GetComponent<engine::MeshRenderer>()) renderer->SetEnabled(false);
  if (engine::GameObject* opened = TovUtils::FindGameObjectByName(gameObject(), "CompletedBox")) opened->SetActive(true);
  if (engine::GameObject* question = TovUtils::FindGameObjectByName(gameObject(), "question"))
    question->SetActive(false);
}

ENGINE_REGISTER_CLASS(InteractiveRewardBox, InteractiveObject) {
  c.Field("maxHitTimes", &InteractiveRewardBox::maxHitTimes, {1, 1000, 8});
  c.Field("minHitInterval", &InteractiveRewardBox::minHitInterval, {0, 60, 0.1f});
  c.Field("genericSoundKey", &InteractiveRewardBox::genericSoundKey);
  c.Field("endSoundKey", &InteractiveRewardBox::endSoundKey);
  c.Field("rewardsPoint", &InteractiveRewardBox::rewardsPoint);
  c.Field("genericSceneRewardKey", &InteractiveRewardBox::genericSceneRewardKey);
  c.Field("superSceneRewardKey", &InteractiveRewardBox::superSceneRewardKey);
}
