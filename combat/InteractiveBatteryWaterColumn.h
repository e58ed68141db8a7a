#pragma once
// The water turret: a continuous jet from the muzzle while it shoots, with
// a looping muzzle effect and its 2D sound.
#include "combat/InteractiveBattery.h"
#include "combat/WaterColumn.h"
#include "engine/anim/ParticleSystem.h"

class InteractiveBatteryWaterColumn : public InteractiveBattery {
 public:
  engine::Ref<WaterColumn> mWaterColumn;
  engine::Ref<engine::ParticleSystem> mMuzzleEffect;

  void Update() override;
  void OnDestroy() override;
  engine::Vector3 GetAttackTargetPosition() override;
  void Init(bool hasEnemy) override;
  void Shoot(const engine::Vector2& offset) override;
  void StopShoot() override;

 private:
  void StartSpray();
};
