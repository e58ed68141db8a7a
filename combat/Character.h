#pragma once
// The base of living things: an entity with a navigation agent, an
// animator and a state machine ticked every frame.
#include <cstdint>

#include "combat/Entity.h"
#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "shell/LiteFSM.h"

class Character : public Entity {
 public:
  engine::NavMeshAgent* agent() const { return mAgent.Get(); }
  void SetAgent(engine::NavMeshAgent* value) { mAgent = value; }
  engine::Animator* animator() const { return mAnimator.Get(); }
  void SetAnimator(engine::Animator* value) { mAnimator = value; }
  LiteFSM& liteFSM() { return mLiteFSM; }
  const LiteFSM& liteFSM() const { return mLiteFSM; }

  int32_t mAniRandomValueID = -1;

  // Agent radius times the object's local scale x; none without an agent.
  virtual float bodyRadius() const;
  virtual void SetBodyRadius(float value);

  void Awake() override;
  void Update() override;
  virtual void Play();

 protected:
  Character() = default;

 private:
  engine::Ref<engine::NavMeshAgent> mAgent;
  engine::Ref<engine::Animator> mAnimator;
  LiteFSM mLiteFSM;
};
