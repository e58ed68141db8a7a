#pragma once
// A bomb that swells with each hit and blows up on the last, hurting and
// painting everything around it; it grows back after a while.
#include <cstdint>
#include <string>

#include "combat/InteractiveObject.h"

class InteractiveBomb : public InteractiveObject {
 public:
  int32_t maxHitTimes = 3;
  float rebirthInterval = 5;  // s hidden after the blast
  std::string bombEffect = "hiddenprops_boombreak";
  std::string bombSoundKey = "1017";
  float bombRadius = 2;
  int32_t bombATK = 100;  // before the level factor
  engine::Ref<engine::Transform> mAnimationBonePoint;  // "Bone001", the visible bomb
  int32_t mHitTimes = 0;

  // Every blast that harms or paints.
  static engine::Event<InteractiveBomb*> onExplode;

  // At least one: a bomb that no hit could set off would stand inert for good.
  int32_t hitsToExplode() const { return maxHitTimes > 1 ? maxHitTimes : 1; }
  bool canComboHit() const override { return mHitTimes < hitsToExplode(); }
  void Awake() override;
  void BeAttack(int32_t ATK) override;
  void OnRebirth();

 private:
  void Explode();
  static const bool kResetRegistered;
};
