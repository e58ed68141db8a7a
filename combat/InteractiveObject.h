#pragma once
// The base of the props that react to every hit. They take the scene's
// player colour for their paint, effects and bullets.
#include <string>
#include <vector>

#include "combat/Entity.h"

namespace engine {
class Collider;
}

class InteractiveObject : public Entity {
 public:
  std::string bulletHitEffect = "splash_hit";

  const engine::Color& mainColor() const { return mMainColor; }
  void SetMainColor(const engine::Color& value) { mMainColor = value; }

  // Whether the scene counts the coming hit as a combo hit.
  virtual bool canComboHit() const { return false; }

  Type type() const override { return Type::interactive; }
  void Awake() override;
  void PlayBulletHitEffect(const engine::RaycastHit& raycastHit) override;

 protected:
  InteractiveObject() = default;
  // Whether a prop that takes maxHitTimes hits, at least minHitInterval s
  // apart, accepts a hit now. The interval counts from the last accepted hit
  // only, so the first hit is never refused.
  // A prop's damage times the level's monster factor.
  static int32_t LevelScaledDamage(int32_t atk);
  // Hits once every entity that owns one of the colliders (on its object or
  // an ancestor's), except this prop; returns how many it harmed (none
  // when the damage is not above 0).
  int32_t DamageAll(const std::vector<engine::Collider*>& colliders, int32_t damage);
  static bool HitAcceptable(int32_t hitTimes, float lastHitTime, int32_t maxHitTimes, float minHitInterval);

 private:
  engine::Color mMainColor{1, 1, 1, 1};
};
