#pragma once
// A gunner that never walks: it follows the hero with its head, shows its
// sight line in the last seconds before a shot and fires one bullet.
#include "combat/Monster.h"
#include "engine/anim/LineRenderer.h"
#include "engine/anim/LookAtIK.h"

class MonsterSniper : public Monster {
 public:
  static constexpr const char* kSightLinePath = "Entities/Cache/sightline";

  engine::Ref<engine::LookAtIK> mLookAtIK;
  engine::Ref<engine::LineRenderer> mSightLine;
  engine::Ref<engine::Transform> mMuzzle;
  engine::Ref<engine::GameObject> mEffect;

  void Init(RowRef<MonsterTemplate> t) override;
  void Update() override;

 protected:
  void OnIdleUpdate() override;
  void OnIdleExit() override;
  void OnAttackEnter() override;

 private:
  void ShowSightLine();
  void HideSightLine();
};
