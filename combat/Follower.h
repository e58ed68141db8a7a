#pragma once
// The gun companion floating beside the hero: it carries the primary weapon,
// turns it toward the aim points the crosshair gives while a finger is
// held, and fires at the weapon's rate once its aim has fully blended in.
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Character.h"
#include "combat/TargetFollowing.h"
#include "combat/WaterColumn.h"
#include "data/AttributeSet.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "engine/anim/AimIK.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Cadence.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Follower : public Character {
 public:
  static constexpr const char* kPath = "Entities/Character/follower";

  // The current companion; none while none lives.
  static Follower* active();
  // A companion from its template under parent, tinted with color; it
  // becomes the current one. None when the template is missing.
  static Follower* Create(engine::Transform* parent, const engine::Color& color);

  Type type() const override { return Type::follower; }

  engine::AimIK* aimIK() const { return mAimIK.Get(); }
  void SetAimIK(engine::AimIK* value) { mAimIK = value; }
  TargetFollowing* targetFollowing() const { return mTargetFollowing.Get(); }
  void SetTargetFollowing(TargetFollowing* value) { mTargetFollowing = value; }
  bool isAttacking() const { return mIsAttacking; }
  const PrimaryWeaponTemplate::Ptr& template_() const { return mTemplate; }
  // Must outlive the companion, or be replaced by the next Equip.
  const AttributeSet* attributeSet() const { return mAttributeSet; }

  // Aim points, written by the scene every frame while a finger is held.
  engine::Vector3 targetPoint{0, 0, 0};
  engine::Vector3 targetPoint2{0, 0, 0};  // the second gun's
  std::vector<engine::Vector3> scatterTargets;  // one per pellet; empty: none

  // Raised at every shot with the time to the next one.
  engine::Event<float> onAttack;
  // Every companion's shot that leaves a muzzle: a bullet, a pellet, a jet turned on.
  static engine::Event<Follower*> onShot;

  void Init(const engine::Color& color);
  // Mounts the weapon's models and controller; the same weapon again only
  // takes the new attributes.
  void Equip(const PrimaryWeaponTemplate::Ptr& weaponTemplate, const AttributeSet* attributes);
  // Finger down and up.
  void StartAttack();
  void StopAttack();

  void Update() override;

  engine::Ref<engine::ParticleSystem> mWaterMuzzleEffect;
  engine::Ref<WaterColumn> mWaterColumn;
  engine::Ref<engine::GameObject> mLeftWeapon;
  engine::Ref<engine::GameObject> mRightWeapon;
  engine::Ref<engine::Transform> mLeftWeaponMuzzle;
  engine::Ref<engine::Transform> mRightWeaponMuzzle;
  engine::Ref<engine::Transform> mWeaponCenterForward;
  engine::Cadence mCadence;  // the shots' rhythm
  int32_t mAniIsAttackingID = -1;
  engine::Color mMainColor{1, 1, 1, 1};

 private:
  // Turns the guns toward the aim points while the finger is held.
  void Aim();
  // The kind's shot at the weapon's rate, once the aim has fully blended in.
  void Fire();
  void FireShot(PrimaryWeaponType kind);
  void Shoot(engine::Transform* muzzle);
  void ShootBullet(const engine::Vector3& startPoint, const engine::Vector3& direction, bool needHitSoundEffect);
  void PlayMuzzleFireEffect(engine::Transform* muzzle);
  // The water gun's jet and muzzle effect: made on its first use, and the
  // effect made again on the current muzzle when it went with an old weapon.
  void StartWaterColumn();
  // A weapon model of the template under the descendant named mountpoint;
  // none (logged) without that descendant or the model.
  engine::GameObject* MountWeapon(const std::string& mountpoint);
  // The attribute's value; 0 (logged once) without an equipped slot.
  float Attribute(AttributeType type) const;

  engine::Ref<engine::AimIK> mAimIK;
  engine::Ref<TargetFollowing> mTargetFollowing;
  bool mIsAttacking = false;
  PrimaryWeaponTemplate::Ptr mTemplate;
  const AttributeSet* mAttributeSet = nullptr;

  static engine::Ref<Follower> sActive;
  static bool sKindReported;
  static bool sSlotReported;
  static bool sRateReported;
  static const bool kResetRegistered;
};
