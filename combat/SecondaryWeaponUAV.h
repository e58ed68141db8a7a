#pragma once
// The drone: from the first touch of the level on it keeps the nearest
// monster within its attack distance as its target, turns to it and shoots
// bullets at every attack period; with no monster in range it spins slowly.
#include "combat/Monster.h"
#include "combat/SecondaryWeapon.h"
#include "engine/core/Cadence.h"

class SecondaryWeaponUAV : public SecondaryWeapon {
 public:
  engine::Ref<engine::Transform> mMuzzle;
  engine::Ref<engine::Transform> mBarrel;
  engine::Ref<engine::Transform> mRoot;
  engine::Ref<engine::Transform> mSelfTrans;
  engine::Ref<Monster> mAttackTarget;
  float mCalcAttackTargetCountdown = 0;
  engine::Cadence mCadence;  // the shots' rhythm

  void Init(engine::Transform* followTarget) override;
  void OnManualAttackingUpdate(LiteFSMState& state) override;
  void OnAutoAttackingUpdate(LiteFSMState& state) override;

 private:
  void Attack(float dt);
  void CalcAttackTarget();
  void TurnTo(const Monster& target, float dt);
  void Shoot();
};
