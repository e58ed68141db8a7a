#pragma once
// A turret of the map the hero can sit in. It may start with an enemy
// gunner that fires on its own until the turret is hit. While shooting it
// turns toward the yaw and pitch the drag set and fires at the point under
// the screen's centre; the kinds say how a shot is made.
#include <cstdint>
#include <string>

#include "combat/InteractiveObject.h"
#include "engine/core/Cadence.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Player;

class InteractiveBattery : public InteractiveObject {
 public:
  // Raised when the hero is seated in a turret.
  static engine::Event<InteractiveBattery*> onBoarded;

  static constexpr const char* kBatteryMonsterPath = "Entities/Character/monster_battery";
  // Every layer but the hero's, the bombs' and the paint check points'.
  static constexpr int32_t cRaycastLayerMask = -3585;
  static constexpr float kMaxYaw = 90;
  static constexpr float kMinPitch = -25;
  static constexpr float kMaxPitch = 15;

  std::string muzzleEffect = "gunfire_middle";
  std::string fireSoundKey;  // empty for none
  float atkHz = 8;  // shots a second; none at 0 or below
  int32_t atk = 100;  // before the level factor

  engine::Transform* muzzle() const { return mMuzzle.Get(); }
  engine::Transform* horizontal() const { return mHorizontal.Get(); }
  engine::Transform* vertical2() const { return mVertical2.Get(); }
  engine::Transform* vertical() const { return mVertical.Get(); }
  engine::Transform* barrel() const { return mBarrel.Get(); }
  engine::Transform* playerMountPoint() const { return mPlayerMountPoint.Get(); }
  bool isShooting() const { return mIsShooting; }

  bool playerCanSit() const { return !mBatteryMonster; }
  // atk times the level's monster factor, toward zero.
  int32_t realATK() const;

  engine::Ref<engine::Transform> mMainCameraTrans;
  engine::Ref<engine::GameObject> mBatteryMonster;  // the enemy gunner, or none
  float mHorizontalAngles = 0;  // yaw, degrees
  float mVerticalAngles = 0;  // pitch, degrees
  engine::Cadence mCadence;  // the shots' rhythm

  void Update() override;
  virtual engine::Vector3 GetAttackTargetPosition() = 0;
  virtual void OnExcuteShoot() {}
  virtual void Init(bool hasEnemy);
  virtual void PutPlayer(Player* player);
  // offset in degrees: x turns the yaw, y the pitch the other way.
  virtual void Shoot(const engine::Vector2& offset);
  virtual void StopShoot();
  void BeAttack(int32_t ATK) override;
  void PlayBulletHitEffect(const engine::RaycastHit& raycastHit) override;

 protected:
  InteractiveBattery() = default;
  // The point the ray from the camera along direction meets within 30,
  // starting at the turret's depth so that nothing in front of it counts.
  engine::Vector3 CameraTargetPosition(const engine::Vector3& direction) const;

 private:
  void AimBarrel();
  void KillGunner();

  engine::Ref<engine::Transform> mMuzzle;
  engine::Ref<engine::Transform> mHorizontal;
  engine::Ref<engine::Transform> mVertical2;
  engine::Ref<engine::Transform> mVertical;
  engine::Ref<engine::Transform> mBarrel;
  engine::Ref<engine::Transform> mPlayerMountPoint;
  bool mIsShooting = false;
  static const bool kResetRegistered;
};
