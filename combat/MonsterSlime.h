#pragma once
// A slime that leaves a trail of its darkened colour; the big one splits.
#include "combat/Monster.h"
#include "engine/anim/ParticleSystem.h"

class MonsterSlime : public Monster {
 public:
  engine::Ref<engine::ParticleSystem> mMoveEffect;

  void Init(RowRef<MonsterTemplate> t) override;
  void OnFireEvents(const std::string& sss) override;

 protected:
  void OnMovingEnter() override;
  void OnMovingUpdate() override;
  void OnMovingExit() override;
};
