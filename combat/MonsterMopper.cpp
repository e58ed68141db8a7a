/*
 * Adds a painting mop to the base monster. Init looks up the "mop" child and hangs the walk effect
 * on it; without that child both references stay empty, and Update and the walk overrides then
 * skip their mop work. The strike still makes its sound, effect and splat, since those start from
 * the monster itself.
 */
#include "combat/MonsterMopper.h"

#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"

namespace {

// Squared speed below which the mop stands still.
constexpr float kMoppingSpeed2 = 0.1f;
constexpr float kMopReach = 1;
constexpr float kHitEffectLife = 1;

}  // namespace

void MonsterMopper::Init(RowRef<MonsterTemplate> t) {
  Monster::Init(std::move(t));
  if (engine::GameObject* mop = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "mop")) {
    mMop = mop->transform();
    mMoveEffect = StoppedEffect("splash_brush", mop->transform());
  }
}

void MonsterMopper::Update() {
  Monster::Update();
  const engine::NavMeshAgent* a = agent();
  engine::Transform* mop = mMop.Get();
  if (!a || !mop) return;
  const engine::Vector3 v = a->velocity();
  // Goes by the agent's real velocity, not by the state, so a mopper held up in its walk stops
  // painting. The limit is squared: a speed of 0.3 gives 0.09 and paints nothing, 0.4 gives 0.16
  // and paints.
  if (glm::dot(v, v) > kMoppingSpeed2)
    SplatManager::instance().DrawRay(engine::Ray(mop->position(), mop->forward()), bodyColor(), 0.05f, false,
                                     kMopReach, "Entities/Brush/splat02");
}

void MonsterMopper::OnFireEvents(const std::string& sss) {
  Monster::OnFireEvents(sss);
  GameManager::PlayEffect3D("1060", transform()->position());
  BodyColorEffect("bullet_brush", transform(), kHitEffectLife);
  SplatFloor(transform()->position() + transform()->forward(), engine::Random::Range(0.1f, 0.2f), true,
             "Entities/Brush/splat01");
}

void MonsterMopper::OnMovingEnter() {
  Monster::OnMovingEnter();
  if (engine::ParticleSystem* effect = mMoveEffect.Get()) effect->Play();
}

void MonsterMopper::OnMovingExit() {
  Monster::OnMovingExit();
  if (engine::ParticleSystem* effect = mMoveEffect.Get()) effect->Stop();
}

ENGINE_REGISTER_CLASS(MonsterMopper, Monster) {}
