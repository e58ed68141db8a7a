#pragma once
// A spray: once hit, it lobs a volley of bullets from each of its three
// muzzles at every tick, until `duration` s after the latest hit.
#include <array>
#include <cstdint>

#include "combat/InteractiveObject.h"

class InteractiveSpray : public InteractiveObject {
 public:
  float duration = 10;  // s active after the latest hit
  int32_t atk = 100;  // per bullet; the level factor is applied when created
  float interval = 0.3f;  // s between volleys
  float minSpeed = 2;
  float maxSpeed = 8;
  bool mIsAttacking = false;
  std::array<engine::Ref<engine::Transform>, 3> mMuzzles;  // "muzzle01" to "muzzle03"

  bool canComboHit() const override { return !mIsAttacking; }
  void Awake() override;
  void BeAttack(int32_t ATK) override;
  void OnTickAttacking();
  void OnAttackOver();
};
