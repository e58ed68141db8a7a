/*
 * Ticks the state machine of a living entity and feeds its animator a random number, using the
 * agent and animator that Awake finds on the same object.
 */
#include "combat/Character.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

float Character::bodyRadius() const {
  const engine::NavMeshAgent* a = agent();
  // An agent radius of 0.5 on an object scaled by 2 gives 1.
  return a ? a->radius * transform()->localScale().x : 0;
}

void Character::SetBodyRadius(float /*value*/) {}

void Character::Awake() {
  Entity::Awake();
  mAgent = GetComponent<engine::NavMeshAgent>();
  mAnimator = GetComponent<engine::Animator>();
  // Hashed once here, so Update need not look the name up each frame.
  mAniRandomValueID = engine::Animator::StringToHash("RandomValue");
}

void Character::Update() {
  mLiteFSM.Update(engine::Time::deltaTime());
  // Drawn every frame so idle variations pick a fresh number whenever they branch.
  const int value = engine::Random::Range(0, 100);
  if (engine::Animator* a = animator()) a->SetInteger(mAniRandomValueID, value);
}

void Character::Play() {
  if (engine::Animator* a = animator()) a->Play("idle");
}

ENGINE_REGISTER_CLASS(Character, Entity) {}
