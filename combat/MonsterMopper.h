#pragma once
// A monster with a mop that paints the floor ahead of it while it walks.
#include "combat/Monster.h"
#include "engine/anim/ParticleSystem.h"

class MonsterMopper : public Monster {
 public:
  engine::Ref<engine::Transform> mMop;
  engine::Ref<engine::ParticleSystem> mMoveEffect;

  void Init(RowRef<MonsterTemplate> t) override;
  void Update() override;
  void OnFireEvents(const std::string& sss) override;

 protected:
  void OnMovingEnter() override;
  void OnMovingExit() override;
};
