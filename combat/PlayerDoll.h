#pragma once
// The hero on foot: paints a trail with its brush while walking, strikes on
// the attack clip's strike frame, is protected and blinks for a moment after
// every hit, and dies in a splash of its colour.
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Player.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/Renderer.h"

class PlayerDoll : public Player {
 public:
  static constexpr const char* kPath = "Entities/Character/Player";
  static constexpr const char* kWeaponPath = "Entities/Weapon/player_weapon01";

  static PlayerDoll* Create(engine::Transform* parent, const engine::Color& color, int32_t hp, int32_t atk,
                            float pursueRange);

  engine::Ref<engine::Transform> mWeapon;            // the brush, none without its template
  engine::Ref<engine::Transform> mWeaponMountPoint;  // none when the model lacks it
  engine::Ref<engine::ParticleSystem> mMoveEffect;   // plays while walking
  std::vector<engine::Ref<engine::Renderer>> mRenderers;
  float mHitLayerWeight = 0;
  bool mIsProteced = false;

  float bodyRadius() const override { return mBodyRadius; }
  void SetBodyRadius(float value) override { mBodyRadius = value; }
  bool isMecha() const override { return false; }
  float attackRange() const override { return 0.65f; }

  void Update() override;
  void Play() override;
  void Init() override;
  void LaunchProtected(float duration) override;
  void Clear() override;
  void EnterBattery(InteractiveBattery* battery) override;
  void LeaveBattery() override;
  void OnFireEvents(const std::string& sss) override;
  void BeAttack(int32_t ATK) override;
  void Destroy() override;

  void OnStopProtected();
  void OnBodyFlash();

 private:
  float mBodyRadius = 0;
};
