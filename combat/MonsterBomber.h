#pragma once
// A flattened ball that rolls up to the hero and explodes instead of
// striking: the blast hurts the hero in reach and sweeps away the other
// monsters around it.
#include "combat/Monster.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Event.h"

class MonsterBomber : public Monster {
 public:
  // Raised when a bomber explodes.
  static engine::Event<> onSelfDestroy;

  engine::Ref<engine::ParticleSystem> mMoveEffect;

  void Init(RowRef<MonsterTemplate> t) override;

 protected:
  void OnSpawnEnter() override;
  void OnSpawnUpdate() override;
  void OnMovingEnter() override;
  void OnMovingUpdate() override;
  void OnMovingExit() override;
  void OnAttackEnter() override;
  void OnDeathEnter() override;
  void OnDeathUpdate() override;

 private:
  void Blast();

  bool mExploded = false;
  static const bool kResetRegistered;
};
