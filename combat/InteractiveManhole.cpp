/*
 * Turns a hit into a period of repeated damage over a box around the manhole. BeAttack starts the
 * ticks and schedules their end, each tick damages the entities Over finds, and OnAttackOver stops
 * the ticks again. mIsAttacking separates the hit that starts a period from those that merely
 * prolong it.
 */
#include "combat/InteractiveManhole.h"

#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

namespace {

constexpr float kFirstTick = 0.3f;
constexpr int kTargetLayers = 257;  // the default layer and the monsters'
// Half sizes, so the box is 1 wide, 4 high and 1 deep, centred on the manhole and turned with it.
const engine::Vector3 kDamageHalfExtents{0.5f, 2, 0.5f};

}  // namespace

engine::Event<InteractiveManhole*> InteractiveManhole::onDamageDealt;

const bool InteractiveManhole::kResetRegistered = engine::Engine::AddProcessReset([] { onDamageDealt.Clear(); });

void InteractiveManhole::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  // Replaces the pending end instead of adding another: with a duration of 10, hits at 0 s and 6 s
  // end the period at 16 s.
  CancelInvoke("OnAttackOver");
  Invoke("OnAttackOver", duration, [this] { OnAttackOver(); });
  // A later hit stops here, as a second repeating call and "start" trigger would double up on
  // those already running.
  if (mIsAttacking) return;
  mIsAttacking = true;
  if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->SetTrigger("start");
  // A period of 0 or less would tick without end in one frame.
  if (interval > 0) InvokeRepeating("OnTickAttacking", kFirstTick, interval, [this] { OnTickAttacking(); });
}

void InteractiveManhole::OnTickAttacking() {
  if (DamageAll(Over(), LevelScaledDamage(atk)) > 0 && !onDamageDealt.empty()) onDamageDealt.Raise(this);
}

std::vector<engine::Collider*> InteractiveManhole::Over() const {
  return engine::Physics::OverlapBox(transform()->position(), kDamageHalfExtents, transform()->rotation(),
                                     kTargetLayers);
}

bool InteractiveManhole::MonsterOver() const {
  for (engine::Collider* collider : Over()) {
    const Entity* entity = collider->GetComponentInParent<Entity>();
    // The entity is looked up through the collider's parents, and one with no hp left does not
    // count.
    if (entity && entity->type() == Type::monster && entity->hp() > 0) return true;
  }
  return false;
}

void InteractiveManhole::OnAttackOver() {
  mIsAttacking = false;
  CancelInvoke("OnTickAttacking");
  if (auto* animator = GetComponentInChildren<engine::Animator>()) animator->SetTrigger("stop");
}

ENGINE_REGISTER_CLASS(InteractiveManhole, InteractiveObject) {
  c.Field("duration", &InteractiveManhole::duration, {0, 3600, 10});
  c.Field("atk", &InteractiveManhole::atk, {0, 100000, 100});
  c.Field("interval", &InteractiveManhole::interval, {0.05f, 60, 0.3f});
  c.Method("OnTickAttacking", &InteractiveManhole::OnTickAttacking);
  c.Method("OnAttackOver", &InteractiveManhole::OnAttackOver);
}
