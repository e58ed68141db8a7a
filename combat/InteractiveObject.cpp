/*
 * Gives the props their shared parts: a paint colour taken from the scene, a hit effect,
 * level-scaled damage, area damage and a limit on how often hits count. Awake fetches the colour,
 * so a derived class that overrides it must call this one first if it uses mainColor there. The
 * damage helpers are meant to be chained, with LevelScaledDamage giving the amount that DamageAll
 * deals.
 */
#include "combat/InteractiveObject.h"

#include <algorithm>

#include "combat/LevelScene.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"

namespace {

constexpr float kHitEffectLife = 1;

}  // namespace

void InteractiveObject::Awake() {
  Entity::Awake();
  // Without a "GameScene" object that carries a LevelScene, the colour stays white.
  if (engine::GameObject* scene = engine::GameObject::Find("GameScene"))
    if (const auto* level = scene->GetComponent<LevelScene>()) mMainColor = level->PlayerColor();
}

void InteractiveObject::PlayBulletHitEffect(const engine::RaycastHit& raycastHit) {
  engine::Transform* effect = GameManager::PlayQEXEffect(bulletHitEffect, mMainColor, nullptr, kHitEffectLife);
  if (!effect) return;
  effect->SetPosition(raycastHit.point);
  effect->SetRotation(engine::LookRotationOr(raycastHit.normal, engine::kUp, effect->rotation()));
}

int32_t InteractiveObject::LevelScaledDamage(int32_t atk) {
  const Level* level = LevelManager::instance().level();
  // With no level or no template the factor is 1.
  return Entity::LevelScaledHP(atk, level && level->template_ ? level->template_->monsterHPfactor : 1);
}

int32_t InteractiveObject::DamageAll(const std::vector<engine::Collider*>& colliders, int32_t damage) {
  // An entity with several colliders is hit once.
  // Kept as Refs: a hit may destroy what a later one would reach.
  std::vector<Entity*> found;
  std::vector<engine::Ref<Entity>> hit;
  for (engine::Collider* collider : colliders) {
    Entity* entity = collider->GetComponentInParent<Entity>();
    // The prop's own colliders may lie inside its blast, so it is left out of both the hits and
    // the count.
    if (!entity || entity == this || std::find(found.begin(), found.end(), entity) != found.end()) continue;
    found.push_back(entity);
    hit.emplace_back(entity);
  }
  for (const engine::Ref<Entity>& entity : hit)
    if (Entity* e = entity.Get()) e->BeAttack(damage);
  // Damage of 0 or less is still delivered, but it reports 0, so callers that raise events on harm
  // stay quiet.
  return damage > 0 ? static_cast<int32_t>(hit.size()) : 0;
}

bool InteractiveObject::HitAcceptable(int32_t hitTimes, float lastHitTime, int32_t maxHitTimes,
                                      float minHitInterval) {
  if (hitTimes >= maxHitTimes) return false;
  // Strictly more than the interval: at 0.1 s, after a hit accepted at 2.00 s one at 2.05 s is
  // refused and one at 2.15 s is taken.
  return hitTimes == 0 || engine::Time::time() - lastHitTime > minHitInterval;
}

ENGINE_REGISTER_CLASS(InteractiveObject, Entity) { c.Field("bulletHitEffect", &InteractiveObject::bulletHitEffect); }
