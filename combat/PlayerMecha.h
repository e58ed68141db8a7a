#pragma once
// The mecha of the map the hero can ride: while ridden it is the current
// hero, walks with the same melee AI, smashes every monster around its
// hammer on the strike frame and cannot be hurt. Cleared, it is scenery.
#include <string>

#include "combat/Player.h"
#include "engine/core/Ref.h"

class PlayerMecha : public Player {
 public:
  // Makes target the current hero with player seated in it as its pilot;
  // none without a player or a target.
  static Player* Replace(Player* player, engine::GameObject* target, float damageRadius);

  float damageRadius() const { return mDamageRadius; }
  void SetDamageRadius(float value) { mDamageRadius = value; }
  engine::Transform* playerMountPoint() const { return mPlayerMountPoint.Get(); }
  void SetPlayerMountPoint(engine::Transform* value) { mPlayerMountPoint = value; }
  engine::Transform* effectPoint() const { return mEffectPoint.Get(); }
  void SetEffectPoint(engine::Transform* value) { mEffectPoint = value; }

  float bodyRadius() const override { return mBodyRadius; }
  void SetBodyRadius(float value) override { mBodyRadius = value; }
  bool isMecha() const override { return true; }
  float attackRange() const override { return 1.65f; }

  void Awake() override;
  void Clear() override;
  void OnFireEvents(const std::string& sss) override;
  // Only a sound and a splash: the mecha's hp never changes and no hit is reported.
  void BeAttack(int32_t ATK) override;

 private:
  float mDamageRadius = 0;
  float mBodyRadius = 0.5f;
  engine::Ref<engine::Transform> mPlayerMountPoint;
  engine::Ref<engine::Transform> mEffectPoint;
};
