#pragma once
// A manhole: once hit, it hurts whatever stands over it at every tick,
// until `duration` s after the latest hit.
#include <cstdint>
#include <vector>

#include "combat/InteractiveObject.h"
#include "engine/core/Event.h"

class InteractiveManhole : public InteractiveObject {
 public:
  // Raised by a tick that hurt something.
  static engine::Event<InteractiveManhole*> onDamageDealt;

  float duration = 10;  // s active after the latest hit
  int32_t atk = 100;  // per tick, before the level factor
  float interval = 0.3f;  // s between ticks
  bool mIsAttacking = false;

  void BeAttack(int32_t ATK) override;
  // Whether a live monster stands over it, where a tick would hurt it.
  bool MonsterOver() const;
  void OnTickAttacking();
  void OnAttackOver();

 private:
  static const bool kResetRegistered;

  std::vector<engine::Collider*> Over() const;
};
