#pragma once
// The gun turret: bullets at its rate, spread a little around the screen's
// centre, with a muzzle flash and a short recoil of the barrel.
#include "combat/InteractiveBattery.h"

class InteractiveBatteryGun : public InteractiveBattery {
 public:
  static constexpr float kBulletSpeed = 64;
  static constexpr float kMaxSpread = 0.05f;

  engine::Vector3 GetAttackTargetPosition() override;
  void OnExcuteShoot() override;
};
