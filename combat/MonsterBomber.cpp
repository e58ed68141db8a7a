/*
 * Rises from a flattened disc into a ball, walks at the hero and turns its attack into its own
 * death: OnAttackEnter goes straight to the death state, whose update waits out a fuse and then
 * calls Blast once. Blast deals the damage, removes the monsters around it and leaves the remains
 * for a moment. Init has to come before the spawn state, which undoes the flattening and the
 * disabled collider that Init sets.
 */
#include "combat/MonsterBomber.h"

#include <algorithm>
#include <vector>

#include "combat/Player.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/MaterialTweens.h"
#include "engine/tween/TransformTweens.h"

using engine::Vector3;

engine::Event<> MonsterBomber::onSelfDestroy;
const bool MonsterBomber::kResetRegistered = engine::Engine::AddProcessReset([] { onSelfDestroy.Clear(); });

namespace {

constexpr float kRiseTime = 1;
// Seconds from entering the death state to the blast. With 0.15 s per colour leg, the glow is in
// its fifth leg when the bomber goes off (0.65 / 0.15 is about 4.3).
constexpr float kFuse = 0.65f;
constexpr float kFlashPeriod = 0.15f;
constexpr float kRemainsLife = 2;
const Vector3 kFlattened(2, 0.15f, 2);

}  // namespace

void MonsterBomber::Init(RowRef<MonsterTemplate> t) {
  Monster::Init(std::move(t));
  if (engine::Transform* model = rootNode()) model->SetLocalScale(kFlattened);
  if (engine::Collider* body = mBodyCollider.Get()) body->SetEnabled(false);
  mMoveEffect = StoppedEffect("splash_ball", transform());
}

void MonsterBomber::OnSpawnEnter() {
  Monster::OnSpawnEnter();
  if (engine::Collider* body = mBodyCollider.Get()) body->SetEnabled(true);
  if (engine::Transform* model = rootNode())
    engine::TransformTweens::Scale(model, 1.0f, kRiseTime)->SetEase(engine::Ease::OutBounce);
}

// Replaces the base update instead of extending it: the wait is as long as the scale tween, so the
// ball has its full size before it goes idle.
void MonsterBomber::OnSpawnUpdate() {
  if (stateTime() > kRiseTime) liteFSM().SetNextState("idle");
}

void MonsterBomber::OnMovingEnter() {
  Monster::OnMovingEnter();
  if (engine::ParticleSystem* effect = mMoveEffect.Get()) effect->Play();
}

void MonsterBomber::OnMovingUpdate() {
  Monster::OnMovingUpdate();
  SplatFloor(transform()->position(), 0.05f, false, "Entities/Brush/splat02");
}

void MonsterBomber::OnMovingExit() {
  Monster::OnMovingExit();
  if (engine::ParticleSystem* effect = mMoveEffect.Get()) effect->Stop();
}

// A bomber does not strike: reaching the hero sets it off.
void MonsterBomber::OnAttackEnter() { liteFSM().SetNextState("death"); }

// The base death entry is not called. A bomber comes here from its attack with hit points left, so
// they are set to 0 first.
void MonsterBomber::OnDeathEnter() {
  SetHp(0);
  if (engine::Animator* anim = animator()) anim->CrossFade("attack", 0.15f);
  if (engine::GameObject* body = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "body"))
    body->SetActive(false);
  if (engine::GameObject* glow = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "Sphere02")) {
    glow->SetActive(true);
    if (auto* renderer = glow->GetComponent<engine::Renderer>())
      engine::MaterialTweens::Color(renderer, "_Color", engine::Color(1), kFlashPeriod)
          ->SetLoops(-1, engine::LoopType::Yoyo);
  }
}

void MonsterBomber::OnDeathUpdate() {
  if (mExploded || stateTime() <= kFuse) return;
  mExploded = true;
  Blast();
}

void MonsterBomber::Blast() {
  // A bomber never built from a row blows up harmlessly.
  const float radius = template_() ? template_()->attackRadius : 0;
  if (CanAttackPlayer()) Player::active()->BeAttack(template_()->ATK);
  const Vector3 at = transform()->position();
  // Another bomber in reach is removed through Destroy, which does not lead to its Blast, so
  // explosions do not chain.
  std::vector<Entity*> swept;
  for (engine::Collider* collider :
       engine::Physics::OverlapSphere(at, radius, GameManager::LayerMask_Monster)) {
    Entity* other = collider->gameObject()->GetComponent<Entity>();
    // An object with several colliders is found once for each, so the entity is kept the first
    // time and skipped after that.
    if (!other || other == this || std::find(swept.begin(), swept.end(), other) != swept.end()) continue;
    swept.push_back(other);
  }
  // Swept first and removed after, so a removal cannot change what the query found.
  for (Entity* other : swept) other->Destroy();
  GameManager::PlayEffect3D("1017", at);
  SplatFloor(at, radius * 0.15f, true, "Entities/Brush/splat01");
  if (engine::Transform* model = rootNode()) {
    if (engine::Transform* boom = BodyColorEffect("boom_ball", model, kRemainsLife)) {
      boom->SetParent(nullptr, true);
      boom->SetRotation(engine::FromToRotation(engine::kForward, model->up()));
    }
  }
  // The script goes now and the object 2 seconds later, so no state runs on the remains; with the
  // collider off they no longer block or get found.
  engine::Destroy(this);
  if (engine::Collider* body = mBodyCollider.Get()) body->SetEnabled(false);
  engine::Destroy(gameObject(), kRemainsLife);
  onSelfDestroy.Raise();
}

ENGINE_REGISTER_CLASS(MonsterBomber, Monster) {}
