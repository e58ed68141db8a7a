/*
 * Counts hits on a bomb, swells it with each one, and runs a cycle of fuse, blast, hiding and
 * regrowth. BeAttack starts the fuse on the last hit, the fuse's completion calls Explode, and
 * Explode schedules OnRebirth, which grows the bone back. The hit count stays at its limit through
 * that whole cycle, which is what makes the bomb ignore hits until it is whole again. Without the
 * bone nothing happens beyond the base class's handling of a hit.
 */
#include "combat/InteractiveBomb.h"

#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using engine::TransformTweens;
using engine::Vector3;

namespace {

constexpr float kGrowth = 1.3f;
constexpr float kPulse = 0.075f;
constexpr int kPulses = 6;
constexpr float kBombEffectLife = 5;
constexpr float kRegrowTime = 0.6f;
constexpr int kTargetLayers = 257;  // the default layer and the monsters'

}  // namespace

engine::Event<InteractiveBomb*> InteractiveBomb::onExplode;
// Handlers sit in a static that outlives any one bomb, so a process reset has to drop them
// explicitly.
const bool InteractiveBomb::kResetRegistered = engine::Engine::AddProcessReset([] { onExplode.Clear(); });

void InteractiveBomb::Awake() {
  InteractiveObject::Awake();
  if (engine::GameObject* bone = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "Bone001"))
    mAnimationBonePoint = bone->transform();
}

void InteractiveBomb::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  engine::Transform* bone = mAnimationBonePoint.Get();
  if (!bone || mHitTimes >= hitsToExplode()) return;
  ++mHitTimes;
  // Finishes the running punch first, so the next growth multiplies a settled scale and not one
  // caught mid-swing.
  engine::Tweens::Kill(bone, true);
  if (mHitTimes == hitsToExplode()) {
    // Six yoyo loops of 0.075 s make a fuse of 0.45 s, and an even number of loops ends at the
    // scale it began with.
    TransformTweens::Scale(bone, bone->localScale() * kGrowth, kPulse)
        ->SetLoops(kPulses, engine::LoopType::Yoyo)
        ->OnComplete([self = engine::Ref<InteractiveBomb>(this)] {
          // The Ref is empty if the bomb was destroyed while the fuse ran, so the callback never
          // reaches a dead object.
          if (self) self->Explode();
        });
  } else {
    // Growth compounds: from a scale of 1 with three hits to explode, the first gives 1.3 and the
    // second 1.69.
    bone->SetLocalScale(bone->localScale() * kGrowth);
    TransformTweens::PunchScale(bone, bone->localScale() * 0.15f, 1, 10, 1);
  }
}

void InteractiveBomb::Explode() {
  engine::Transform* bone = mAnimationBonePoint.Get();
  if (!bone) return;
  const auto* body = bone->GetComponent<engine::Collider>();
  const Vector3 point = body ? body->bounds().center : bone->position();
  if (engine::Transform* effect = GameManager::PlayQEXEffect(bombEffect, mainColor(), nullptr, kBombEffectLife))
    effect->SetPosition(point);
  bone->gameObject()->SetActive(false);
  // Zero scale gives OnRebirth's tween its starting point, so the bomb grows from nothing.
  bone->SetLocalScale(Vector3(0));
  Invoke("OnRebirth", rebirthInterval, [this] { OnRebirth(); });
  const bool harmed = DamageAll(engine::Physics::OverlapSphere(point, bombRadius, kTargetLayers),
                                 LevelScaledDamage(bombATK)) > 0;
  GameManager::PlayEffect3D(bombSoundKey, point);
  const bool painted = SplatManager::instance().DrawRay(engine::Ray(point, Vector3(0, -1, 0)), mainColor(),
                                                        bombRadius * 0.15f, true, bombRadius, "Entities/Brush/splat01");
  if ((harmed || painted) && !onExplode.empty()) onExplode.Raise(this);
}

void InteractiveBomb::OnRebirth() {
  engine::Transform* bone = mAnimationBonePoint.Get();
  if (!bone) return;
  bone->gameObject()->SetActive(true);
  // The count is cleared when the regrowth ends, not when it starts, so hits during these 0.6 s
  // neither count nor disturb the tween.
  TransformTweens::Scale(bone, 1, kRegrowTime)->SetEase(engine::Ease::OutBack)->OnComplete([self = engine::Ref<InteractiveBomb>(this)] {
    if (self) self->mHitTimes = 0;
  });
}

ENGINE_REGISTER_CLASS(InteractiveBomb, InteractiveObject) {
  c.Field("maxHitTimes", &InteractiveBomb::maxHitTimes, {1, 1000, 3});
  c.Field("rebirthInterval", &InteractiveBomb::rebirthInterval, {0, 3600, 5});
  c.Field("bombEffect", &InteractiveBomb::bombEffect);
  c.Field("bombSoundKey", &InteractiveBomb::bombSoundKey);
  c.Field("bombRadius", &InteractiveBomb::bombRadius, {0.1f, 20, 2});
  c.Field("bombATK", &InteractiveBomb::bombATK, {0, 100000, 100});
  c.Method("OnRebirth", &InteractiveBomb::OnRebirth);
}
