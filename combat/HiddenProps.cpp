/*
 * Breaks on one damaging hit: Awake sets 1 hit point, and BeAttack raises onBreak before it calls
 * Destroy, so listeners still find the box and its reward in place. Destroy plays the sound and
 * the effect, then removes the object.
 */
#include "combat/HiddenProps.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

namespace {

constexpr float kBreakEffectLife = 2;

}  // namespace

engine::Event<HiddenProps*> HiddenProps::onBreak;
const bool HiddenProps::kResetRegistered = engine::Engine::AddProcessReset([] { onBreak.Clear(); });

void HiddenProps::Awake() {
  Entity::Awake();
  mCollider = GetComponent<engine::Collider>();
  if (!sceneRewardKey.empty()) mSceneRewardTemplate = SceneRewardTemplate::Tem(sceneRewardKey);
  SetHp(1);
}

void HiddenProps::BeAttack(int32_t ATK) {
  // The second test keeps a box already broken from raising onBreak again when another hit
  // arrives.
  if (ATK <= 0 || hp() <= 0) return;
  SetHp(hp() - ATK);
  if (hp() <= 0) {
    if (!onBreak.empty()) onBreak.Raise(this);
    Destroy();
  }
  Entity::BeAttack(ATK);
}

void HiddenProps::Destroy() {
  Entity::Destroy();
  if (!destroySoundKey.empty()) GameManager::PlayEffect3D(destroySoundKey, transform()->position());
  if (!destroyEffect.empty())
    if (engine::Transform* effect = GameManager::PlayQEXEffect(destroyEffect, nullptr, kBreakEffectLife))
      effect->SetPosition(center());
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_CLASS(HiddenProps, Entity) {
  c.Field("destroySoundKey", &HiddenProps::destroySoundKey);
  c.Field("destroyEffect", &HiddenProps::destroyEffect);
  c.Field("sceneRewardKey", &HiddenProps::sceneRewardKey);
}
