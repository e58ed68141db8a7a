#include "combat/InteractiveObject.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/RaycastHit.h"
#include "level/GameScene.h"

namespace {

constexpr float kHitEffectLife = 1;

}  // namespace

void InteractiveObject::Awake() {
  Entity::Awake();
  if (engine::GameObject* scene = engine::GameObject::Find("GameScene"))
    if (const auto* controller = scene->GetComponent<GameScene>()) mMainColor = controller->playerColor;
}

void InteractiveObject::PlayBulletHitEffect(const engine::RaycastHit& raycastHit) {
  engine::Transform* effect = GameManager::PlayQEXEffect(bulletHitEffect, mMainColor, nullptr, kHitEffectLife);
  if (!effect) return;
  effect->SetPosition(raycastHit.point);
  effect->SetRotation(engine::LookRotationOr(raycastHit.normal, engine::kUp, effect->rotation()));
}

bool InteractiveObject::HitAcceptable(int32_t hitTimes, float lastHitTime, int32_t maxHitTimes,
                                      float minHitInterval) {
  if (hitTimes >= maxHitTimes) return false;
  return hitTimes == 0 || engine::Time::time() - lastHitTime > minHitInterval;
}

ENGINE_REGISTER_CLASS(InteractiveObject, Entity) { c.Field("bulletHitEffect", &InteractiveObject::bulletHitEffect); }
