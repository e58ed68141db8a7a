/*
 * Builds monsters from table rows and runs their shared behaviour as a state machine. Create
 * checks the row, takes a place under the live bound, makes the kind's object and calls Init,
 * which ends by asking for the spawn state. From idle a monster moves when the hero is out of
 * reach and attacks when its interval has passed; both lead back to idle. BeAttack sends it to
 * hurt or death from outside that loop. Death calls Destroy and then Split, which feeds new
 * monsters to the same owner.
 */
#include "combat/Monster.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "combat/Bullet.h"
#include "combat/MonsterBomber.h"
#include "combat/MonsterLifebar.h"
#include "combat/MonsterMopper.h"
#include "combat/MonsterOwner.h"
#include "combat/MonsterSlime.h"
#include "combat/MonsterSniper.h"
#include "combat/MonsterUmbrella.h"
#include "combat/Player.h"
#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "data/TableText.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

using engine::Vector3;

engine::Event<Monster*> Monster::onFelled;
engine::Event<Monster*> Monster::onCreated;

namespace {

const bool kFelledResetRegistered = engine::Engine::AddProcessReset([] {
  Monster::onFelled.Clear();
  Monster::onCreated.Clear();
});

constexpr float kHitFade = 0.15f;
constexpr float kTurnRate = 8;
constexpr float kLifebarLift = 0.35f;
constexpr float kEffectLife = 2;
// The hero moved less than this from where a walking monster heads: no new path.
constexpr float kReplanDistance = 0.1f;
// The obstacle never moves on by itself: the moving state switches it off.
constexpr float kNeverRecarve = 9999;

// Row keys already reported as making no monster.
std::set<std::string> sUnmadeReported;
const bool kUnmadeResetRegistered = engine::Engine::AddProcessReset([] { sUnmadeReported.clear(); });

void ReportUnmade(const std::string& key, const std::string& why) {
  // Insert succeeds once per key, so a row spawned again and again is logged once, with the first
  // reason found.
  if (sUnmadeReported.insert(key).second) engine::Log::Error("monster row '{}' makes no monster: {}", key, why);
}

float MonsterHPFactor() {
  const Level* level = LevelManager::instance().level();
  return level && level->template_ ? level->template_->monsterHPfactor : 1;
}

Monster* CreateKind(MonsterType type, const std::string& path, engine::Transform* parent) {
  switch (type) {
    case MonsterType::bomber: return Entity::Create<MonsterBomber>(path, parent);
    case MonsterType::mopper: return Entity::Create<MonsterMopper>(path, parent);
    case MonsterType::slime: return Entity::Create<MonsterSlime>(path, parent);
    case MonsterType::sniper: return Entity::Create<MonsterSniper>(path, parent);
    case MonsterType::umbrella: return Entity::Create<MonsterUmbrella>(path, parent);
    default: return nullptr;
  }
}

// The pieces of a "," separated list, empty ones dropped.
std::vector<std::string> NonEmptyItems(std::string_view list) {
  std::vector<std::string> items;
  for (std::string_view item : TableText::ListItems(list))
    if (!item.empty()) items.emplace_back(item);
  return items;
}

// Quantity is the exclusive upper bound, not a kind.
bool IsKind(MonsterType type) { return type >= MonsterType::bomber && type < MonsterType::Quantity; }

engine::LiveBound sAlive("monsters", Monster::kMostAlive,
                         "further spawns wait until some die, and a split makes only the parts there is room for");

}  // namespace

Monster* Monster::Create(const RowRef<MonsterTemplate>& template_, engine::Transform* parent) {
  if (!template_) {
    ReportUnmade("", "no such row");
    return nullptr;
  }
  if (!IsKind(template_->type)) {
    ReportUnmade(template_->key, "its type is no monster kind");
    return nullptr;
  }
  // Held locally until the monster is accepted, so each failing return below gives the place back.
  engine::LiveBound::Slot slot = sAlive.Take();
  if (!slot) return nullptr;
  Monster* monster = CreateKind(template_->type, template_->prefabPath, parent);
  if (!monster) {
    ReportUnmade(template_->key, "its object template is missing");
    return nullptr;
  }
  // One no bullet meets could never be killed, and its spawn would wait on it for ever.
  if (!Bullet::MeetsAny(*monster->gameObject(), Bullet::HeroHitMask())) {
    ReportUnmade(template_->key, fmt::format("its object template '{}' carries no collider the hero's bullets meet",
                                             template_->prefabPath));
    engine::DestroyImmediate(monster->gameObject());
    return nullptr;
  }
  monster->mAlive = std::move(slot);
  monster->Init(template_);
  // Raised after Init, so listeners find the template and hit points already set.
  if (!onCreated.empty()) onCreated.Raise(monster);
  return monster;
}

bool Monster::RoomForOne() { return !sAlive.Full(); }

void Monster::Awake() {
  Roamer::Awake();
  // Registered before Init, so a hit on a monster not yet built finds its states.
  AddStates();
}

void Monster::Init(RowRef<MonsterTemplate> t) {
  if (!t) return;
  mTemplate = std::move(t);
  const MonsterTemplate& row = *mTemplate;
  transform()->SetLocalScale(Vector3(row.scale));
  // Must come before the life bar is made, which takes hp() as its maximum.
  SetHp(Entity::LevelScaledHP(row.hp, MonsterHPFactor()));
  // The lift grows with the monster: a scale of 1 puts the bar 1.35 above its origin, a scale of 2
  // puts it 2.35 above.
  if (MonsterLifebar* bar = MonsterLifebar::Create(transform(), Vector3(0, row.scale + kLifebarLift, 0), hp())) {
    bar->transform()->SetLocalScale(Vector3(row.scale));
    SetLifebar(bar);
  }
  // A monster at rest is an obstacle that carves the nav mesh, and a walking one is an agent. Both
  // at once would have the agent standing in its own hole.
  if (engine::NavMeshAgent* a = agent()) a->SetEnabled(false);
  navMeshObstacle()->SetEnabled(true);
  if (auto* body = TovUtils::FindComponent<engine::SkinnedMeshRenderer>(gameObject(), "body")) {
    if (engine::Material* material = body->material()) {
      // Kept because later splats and effects are tinted with it.
      mBodyColor = material->GetColor("_Color");
      if (row.flash) material->SetFloat("_RimActive", 1);
    }
  }
  mBodyCollider = GetComponent<engine::Collider>();
  // The first attack waits a full interval after Init.
  mNextAttackTime = engine::Time::time() + row.attackInterval;
  mStateHashs.clear();
  for (const std::string& name : NonEmptyItems(row.strongStates))
    mStateHashs.push_back(engine::Animator::StringToHash(name));
  liteFSM().SetNextState("spawn");
}

void Monster::AddStates() {
  LiteFSM& fsm = liteFSM();
  // Wraps a member function as a state callback. A call through a pointer to a virtual member
  // still reaches the derived class's override.
  const auto hook = [this](void (Monster::*fn)()) { return [this, fn](LiteFSMState&) { (this->*fn)(); }; };
  fsm.Add("spawn", hook(&Monster::OnSpawnEnter), hook(&Monster::OnSpawnUpdate), hook(&Monster::OnSpawnExit));
  fsm.Add("idle", hook(&Monster::OnIdleEnter), hook(&Monster::OnIdleUpdate), hook(&Monster::OnIdleExit));
  fsm.Add("moving", hook(&Monster::OnMovingEnter), hook(&Monster::OnMovingUpdate), hook(&Monster::OnMovingExit));
  fsm.Add("attack", hook(&Monster::OnAttackEnter), hook(&Monster::OnAttackUpdate), hook(&Monster::OnAttackExit));
  fsm.Add("hurt", hook(&Monster::OnHurtEnter), hook(&Monster::OnHurtUpdate), hook(&Monster::OnHurtExit));
  fsm.Add("death", hook(&Monster::OnDeathEnter), hook(&Monster::OnDeathUpdate), hook(&Monster::OnDeathExit));
}

bool Monster::isStrongState() const {
  const engine::Animator* anim = animator();
  if (!anim || mStateHashs.empty()) return false;
  const auto strong = [this](int32_t hash) {
    return hash != 0 && std::find(mStateHashs.begin(), mStateHashs.end(), hash) != mStateHashs.end();
  };
  // Looks at the next animator state as well as the current one, so a monster counts as strong
  // from the start of the blend into such a state until the blend out of it is over.
  return strong(anim->GetCurrentAnimatorStateInfo(0).shortNameHash) ||
         strong(anim->GetNextAnimatorStateInfo(0).shortNameHash);
}

bool Monster::risen() const {
  const auto& state = liteFSM().activeState();
  if (!state || state->Name == "spawn") return false;
  // Leaving the spawn state is not enough: the birth particles must have died out too, or be gone.
  const engine::ParticleSystem* birth = mBirth.Get();
  return !birth || !birth->IsAlive();
}

engine::NavMeshObstacle* Monster::navMeshObstacle() {
  // Made on first use and kept; later calls only return it.
  if (engine::NavMeshObstacle* made = mNavMeshObstacle.Get()) return made;
  auto* obstacle = gameObject()->AddComponent<engine::NavMeshObstacle>();
  obstacle->shape = engine::NavMeshObstacleShape::Capsule;
  if (const engine::NavMeshAgent* a = agent()) obstacle->radius = a->radius;
  obstacle->carvingMoveThreshold = kNeverRecarve;
  obstacle->carvingTimeToStationary = kNeverRecarve;
  obstacle->carveOnlyStationary = false;
  obstacle->carving = true;
  mNavMeshObstacle = obstacle;
  return obstacle;
}

Vector3 Monster::center() const { return BodyCenter(mBodyCollider.Get()); }

bool Monster::CanAttackPlayer() const {
  const Player* hero = Player::active();
  if (!hero || !mTemplate) return false;
  const float distance = glm::distance(transform()->position(), hero->transform()->position());
  // Measured to the edge of the hero's body: 3 apart with a body radius of 0.5 leaves 2.5, which
  // an attackRadius of 2.6 reaches and one of 2.5 does not.
  return distance - hero->bodyRadius() < mTemplate->attackRadius;
}

void Monster::UpdateLookAtPlayer(bool immediate) {
  const Player* hero = Player::active();
  if (!hero) return;
  engine::Transform* t = transform();
  Vector3 toHero = hero->transform()->position() - t->position();
  toHero.y = 0;
  // Standing on the hero gives no direction: keep facing where it faced.
  const engine::Quaternion look = engine::LookRotationOr(toHero, engine::kUp, t->rotation());
  // Turns by a share of the angle left, so it slows as it lines up: 0.02 s * 8 covers 16 percent
  // in a frame.
  t->SetRotation(engine::LerpRotation(t->rotation(), look, immediate ? 1 : engine::Time::deltaTime() * kTurnRate));
}

void Monster::BeAttack(int32_t ATK) {
  // Ignoring hits at zero hit points keeps a monster hit again while dying from being felled, and
  // counted by onFelled, twice.
  if (ATK <= 0 || hp() <= 0) return;
  SetHp(hp() - ATK);
  if (hp() <= 0) {
    liteFSM().SetNextState("death");
    if (!onFelled.empty()) onFelled.Raise(this);
  } else if (isStrongState()) {
    // The damage is already taken; a strong state only spares the monster the hit animation and
    // the change to hurt.
    OnBeAttackWhenStrongState();
  } else {
    if (engine::Animator* anim = animator()) anim->CrossFade("hit", kHitFade);
    liteFSM().SetNextState("hurt");
  }
  Entity::BeAttack(ATK);
}

void Monster::Destroy() {
  // A second call would repeat the sound, splat and effect.
  if (mRemoved) return;
  mRemoved = true;
  // Its room is free at once: the parts of its split take it.
  mAlive.Release();
  Entity::Destroy();
  const Vector3 at = transform()->position();
  GameManager::PlayEffect3D("1020", at);
  SplatFloor(at, 0.15f, true, "Entities/Brush/splat01");
  if (engine::Transform* effect = BodyColorEffect("special_death", nullptr, kEffectLife)) effect->SetPosition(at);
  engine::Destroy(gameObject());
}

void Monster::OnFireEvents(const std::string& /*sss*/) {
  // The blow lands only if the hero is still in reach when this is called. CanAttackPlayer is true
  // only with an active hero and a template, so neither pointer needs a test here.
  if (CanAttackPlayer()) Player::active()->BeAttack(mTemplate->ATK);
}

float Monster::stateTime() {
  const auto& state = liteFSM().activeState();
  return state ? state->TickTime : 0;
}

bool Monster::AnimatorSettledIn(const char* stateName) const {
  const engine::Animator* anim = animator();
  // Without an animator the answer is yes, so states that wait for an animation to end do not wait
  // for ever.
  if (!anim) return true;
  return anim->GetCurrentAnimatorStateInfo(0).IsName(stateName) && !anim->IsInTransition(0);
}

void Monster::SplatFloor(const Vector3& at, float size, bool animated, const char* splatPath) const {
  SplatManager::instance().Draw2Floor(at, mBodyColor, size, animated, splatPath);
}

engine::Transform* Monster::BodyColorEffect(const std::string& name, engine::Transform* parent,
                                            float delayDestroy) const {
  return GameManager::PlayQEXEffect(name, mBodyColor, parent, delayDestroy);
}

engine::ParticleSystem* Monster::StoppedEffect(const std::string& name, engine::Transform* parent) const {
  engine::Transform* effect = BodyColorEffect(name, parent, 0);
  // Null when the effect or its particle system is missing, so callers must test the result;
  // otherwise it is handed over stopped, for them to play.
  auto* particles = effect ? effect->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
  if (particles) particles->Stop();
  return particles;
}

void Monster::OnSpawnEnter() {
  const Vector3 at = transform()->position();
  SplatFloor(at, engine::Random::Range(0.1f, 0.2f), true, "Entities/Brush/splat01");
  engine::Transform* birth = BodyColorEffect("special_birth", transform(), kEffectLife);
  // Kept for risen, which waits for these particles to end.
  mBirth = birth ? birth->GetComponentInChildren<engine::ParticleSystem>(true) : nullptr;
  GameManager::PlayEffect3D("1027", at);
}

void Monster::OnSpawnUpdate() {
  if (AnimatorSettledIn("idle")) liteFSM().SetNextState("idle");
}

void Monster::OnIdleUpdate() {
  if (!Player::active()) return;
  if (!CanAttackPlayer()) {
    liteFSM().SetNextState("moving");
  } else if (engine::Time::time() > mNextAttackTime) {
    liteFSM().SetNextState("attack");
  } else {
    UpdateLookAtPlayer(false);
  }
}

// Only the obstacle changes here. The agent comes on in the update, after the carving is off.
void Monster::OnMovingEnter() { navMeshObstacle()->SetEnabled(false); }

void Monster::OnMovingUpdate() {
  if (const Player* hero = Player::active()) {
    if (engine::NavMeshAgent* a = agent()) {
      a->SetEnabled(true);
      const Vector3 target = hero->transform()->position();
      // Asking again for the point it already walks to would only replan the same path.
      const bool heading = a->hasPath() && glm::distance(a->destination(), target) < kReplanDistance;
      if (a->pathStatus() == engine::NavMeshPathStatus::PathComplete && !heading) a->SetDestination(target);
    }
    if (!CanAttackPlayer()) return;
  }
  // Reached when the hero is gone or within reach; idle then decides what follows.
  liteFSM().SetNextState("idle");
}

void Monster::OnMovingExit() {
  // Runs on any way out, so a hit or death in mid-walk also stops the agent and puts the obstacle
  // back.
  if (engine::NavMeshAgent* a = agent()) a->SetEnabled(false);
  navMeshObstacle()->SetEnabled(true);
}

void Monster::OnAttackEnter() {
  if (engine::Animator* anim = animator()) anim->CrossFade("attack", kHitFade);
}

void Monster::OnAttackUpdate() {
  UpdateLookAtPlayer(false);
  // Settled excludes blends, so the idle state that is still current while the attack fades in
  // does not end the attack.
  if (AnimatorSettledIn("idle")) liteFSM().SetNextState("idle");
}

// Counted from leaving the state, even when a hit cuts the attack short: leaving at 10 s with an
// interval of 2 allows the next after 12 s.
void Monster::OnAttackExit() { mNextAttackTime = engine::Time::time() + (mTemplate ? mTemplate->attackInterval : 0); }

void Monster::OnHurtUpdate() {
  // Ends the state once the hit animation is neither playing nor blending in or out, or at once
  // without an animator.
  const engine::Animator* anim = animator();
  if (!anim || (!anim->GetCurrentAnimatorStateInfo(0).IsName("hit") && !anim->IsInTransition(0)))
    liteFSM().SetNextState("idle");
}

void Monster::OnDeathEnter() {
  // Must come before Split: it releases this monster's place, which the first part can then take.
  // Split still uses this transform and its parent, so it relies on engine::Destroy not removing
  // the object immediately.
  Destroy();
  Split();
}

void Monster::Split() {
  // The parts are made as children and placed in local units, so a leftover scale of 2 would
  // double both their size and splitRadius.
  transform()->SetLocalScale(Vector3(1));
  auto* spawn = dynamic_cast<MonsterOwner*>(parentSpawn.Get());
  if (!spawn || !mTemplate) return;
  const std::vector<std::string> keys = NonEmptyItems(mTemplate->split);
  // Spreads the parts evenly on a circle: four keys give 90 degrees each, at (1, 0, 0), (0, 0, 1),
  // (-1, 0, 0) and (0, 0, -1) times splitRadius. An empty list makes the step infinite, but the
  // loop then never uses it.
  const float step = 2 * std::numbers::pi_v<float> / static_cast<float>(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    RowRef<MonsterTemplate> row = MonsterTemplate::Tem(keys[i]);
    // The angle comes from the index, so a skipped part leaves a gap in the circle.
    if (!row) continue;
    // None past the level's bound: the part is skipped, as its node waits
    // only for the monsters it holds, so the level ends without it.
    Monster* child = Monster::Create(row, transform());
    if (!child) continue;
    const float a = step * static_cast<float>(i);
    child->transform()->SetLocalPosition(Vector3(std::cos(a), 0, std::sin(a)) * mTemplate->splitRadius);
    // Moved beside this monster with its world pose kept, or the part would be destroyed along
    // with its parent.
    child->transform()->SetParent(transform()->parent(), true);
    spawn->Insert(child);
  }
}

ENGINE_REGISTER_CLASS(Monster, Roamer) { c.Method("OnFireEvents", &Monster::OnFireEvents); }
