/*
 * Runs the hero's own fighting through three states: idle scans for the nearest monster, pursue
 * walks to it and attack plays one strike before going back to idle. StartAI sets the point to
 * guard and starts the loop; StopAI, Win and entering a battery leave the machine with no state.
 * The navigation agent carries its destination across states, so the order of stopping, warping
 * and resuming it matters. One player at a time is the active one that monsters aim at.
 */
#include "combat/Player.h"

#include <algorithm>
#include <array>
#include <limits>

#include "combat/InteractiveBattery.h"
#include "combat/Lifebar.h"
#include "combat/MonsterBomber.h"
#include "combat/MonsterSniper.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"

using engine::Vector3;

namespace {

constexpr const char* kIdle = "idle";
constexpr const char* kPursue = "pursue";
constexpr const char* kAttack = "attack";
constexpr size_t kMaxScanned = 16;
constexpr float kAttackFade = 0.15f;
constexpr float kTurnRate = 8;
constexpr float kWinTurnSeconds = 1;

// Snipers and bombers keep their distance or blow up, so the hero's brush
// never goes after them.
bool IsOutOfMelee(const Character& candidate) {
  return dynamic_cast<const MonsterSniper*>(&candidate) || dynamic_cast<const MonsterBomber*>(&candidate);
}

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

engine::Event<> Player::onActivePlayerChanged;
engine::Ref<Player> Player::sActive;
const bool Player::kResetRegistered = engine::Engine::AddProcessReset([] {
  sActive = nullptr;
  onActivePlayerChanged.Clear();
});

Player* Player::active() { return sActive.Get(); }

void Player::SetActive(Player* value) {
  // Setting the same player again raises nothing; on a change the new one is stored first, so
  // listeners that call active() get it.
  if (sActive.Get() == value) return;
  sActive = value;
  onActivePlayerChanged.Raise();
}

InteractiveBattery* Player::parentBattery() const { return mParentBattery.Get(); }

void Player::SetParentBattery(InteractiveBattery* value) { mParentBattery = value; }

void Player::Setup(const engine::Color& color, int32_t hp, int32_t atk, float pursueRange) {
  // Hit points go in before Init, which takes them as the maximum that Recover heals up to.
  SetHp(std::max<int32_t>(hp, 1));
  SetAtk(atk);
  SetColor(color);
  SetPursueRange(pursueRange);
  Init();
}

void Player::Init() {
  liteFSM().Add(kIdle, nullptr, [this](LiteFSMState&) { IdleUpdate(); }, nullptr);
  liteFSM().Add(kPursue, [this](LiteFSMState&) { PursueEnter(); }, [this](LiteFSMState&) { PursueUpdate(); },
                [this](LiteFSMState&) { PursueExit(); });
  liteFSM().Add(kAttack, [this](LiteFSMState&) { AttackEnter(); }, [this](LiteFSMState&) { AttackUpdate(); }, nullptr);
  mMaxHP = hp();
}

// Picks the nearest candidate by squared distance, which orders the same as the real one without a
// root. The query fills at most 16 entries, so in a larger crowd the target is the nearest of
// those returned. An old target is dropped first, so finding nothing leaves none.
void Player::ScanTarget() {
  mAttackTarget = nullptr;
  std::array<engine::Collider*, kMaxScanned> found{};
  const Vector3 here = transform()->position();
  const int count =
      engine::Physics::OverlapSphereNonAlloc(here, mPursueRange, found, GameManager::LayerMask_Monster);
  float nearest = std::numeric_limits<float>::infinity();
  for (int i = 0; i < count; ++i) {
    Character* candidate = found[i]->GetComponent<Character>();
    if (!candidate || IsOutOfMelee(*candidate)) continue;
    const Vector3 to = candidate->transform()->position() - here;
    const float distance = glm::dot(to, to);
    if (distance < nearest) {
      nearest = distance;
      mAttackTarget = candidate;
    }
  }
}

bool Player::CanAttackTarget() const {
  const Character* target = mAttackTarget.Get();
  if (!target) return false;
  // Measured to the target's edge: with a range of 1.5 and a body radius of 0.5, the hero strikes
  // from less than 2 away.
  return glm::distance(transform()->position(), target->transform()->position()) <
         attackRange() + target->bodyRadius();
}

void Player::IdleUpdate() {
  ScanTarget();
  if (!mAttackTarget) {
    // An attack or StartAI may have left the agent stopped; with nothing to fight it walks on to
    // its destination.
    if (engine::NavMeshAgent* a = agent()) a->Resume();
    return;
  }
  liteFSM().SetNextState(CanAttackTarget() ? kAttack : kPursue);
}

void Player::PursueEnter() {
  if (engine::NavMeshAgent* a = agent()) a->Resume();
}

void Player::PursueUpdate() {
  engine::NavMeshAgent* a = agent();
  // The status is that of the path set earlier. A target that is gone or cannot be fully reached
  // sends the hero back to idle to scan again.
  if (!mAttackTarget || !a || a->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
    liteFSM().SetNextState(kIdle);
    return;
  }
  a->SetDestination(mAttackTarget->transform()->position());
  if (CanAttackTarget()) liteFSM().SetNextState(kAttack);
}

void Player::PursueExit() {
  // Heads for the guarded point again. On the way into an attack this runs first, so that point is
  // the destination AttackEnter keeps.
  if (engine::NavMeshAgent* a = agent()) a->SetDestination(mProtectedPoint);
}

void Player::AttackEnter() {
  if (engine::NavMeshAgent* a = agent()) {
    // Put back where it stands, the agent loses its speed at once instead of
    // sliding into the target; the destination stays for after the strike.
    const Vector3 destination = a->destination();
    a->Warp(transform()->position());
    a->SetDestination(destination);
    a->Stop();
  }
  if (engine::Animator* anim = animator()) anim->CrossFade(kAttack, kAttackFade);
}

void Player::AttackUpdate() {
  if (const Character* target = mAttackTarget.Get()) {
    engine::Transform* t = transform();
    // Height is flattened out so the hero turns without leaning. A target straight above or below
    // gives no direction, and the current rotation is kept.
    const engine::Quaternion look =
        engine::LookRotationOr(Flat(target->transform()->position() - t->position()), engine::kUp, t->rotation());
    // Closes a share of the remaining angle each frame: at 60 frames per second about 0.13 of it
    // (8 / 60).
    t->SetRotation(engine::LerpRotation(t->rotation(), look, engine::Time::deltaTime() * kTurnRate));
  }
  const engine::Animator* anim = animator();
  // The transition test covers the 0.15 s fade into the strike, when the current state is still
  // the old one; without it the attack would end on its first update. With no animator the state
  // ends at once.
  if (!anim || (!anim->GetCurrentAnimatorStateInfo(0).IsName(kAttack) && !anim->IsInTransition(0)))
    liteFSM().SetNextState(kIdle);
}

void Player::StartAI() { StartAI(transform()->position()); }

void Player::StartAI(const engine::Vector3& guardPoint) {
  engine::NavMeshAgent* a = agent();
  // Stopped until the idle or pursue state resumes it, so the hero does not set off before its
  // first scan.
  if (a) a->Stop();
  mProtectedPoint = guardPoint;
  if (a) a->SetDestination(mProtectedPoint);
  liteFSM().SetNextState(kIdle);
  mAI = true;
}

void Player::StopAI(bool revert2Idle) {
  if (revert2Idle)
    if (engine::Animator* anim = animator()) anim->Play(kIdle);
  if (engine::NavMeshAgent* a = agent()) a->Resume();
  liteFSM().SetNextState(std::nullopt);
  mAI = false;
}

void Player::Recover(int32_t rhp) {
  if (Lifebar* bar = lifebar()) bar->Recover(rhp);
  // Summed in 64 bits and capped: 90 of 100 healed by 30 gives 100. The upper bound is kept at 0
  // or more because clamp needs its bounds in order.
  const int64_t healed = static_cast<int64_t>(hp()) + rhp;
  SetHp(static_cast<int32_t>(std::clamp<int64_t>(healed, 0, std::max<int32_t>(mMaxHP, 0))));
}

void Player::Win(const Vector3& forward) {
  if (engine::Animator* anim = animator()) anim->Play("jump");
  // With no state left, the AI cannot play a strike over the jump or turn the hero against the
  // tween below.
  liteFSM().SetNextState(std::nullopt);
  engine::Transform* t = transform();
  const engine::Quaternion look = engine::LookRotationOr(Flat(forward), engine::kUp, t->rotation());
  engine::TransformTweens::Rotate(t, engine::QuaternionToEuler(look), kWinTurnSeconds);
  if (Lifebar* bar = lifebar()) bar->gameObject()->SetActive(false);
}

void Player::EnterBattery(InteractiveBattery* battery) {
  if (!battery) return;
  // Comes before the agent is disabled, since StopAI still resumes it. Passing false leaves out
  // the idle animation, as the battery pose is played next.
  StopAI(false);
  if (engine::NavMeshAgent* a = agent()) a->SetEnabled(false);
  if (engine::Animator* anim = animator()) {
    anim->Play("batteryidle");
    anim->SetBool("BatteryShooting", false);
  }
  mParentBattery = battery;
  battery->PutPlayer(this);
  enableDynamicTilt = false;
  onEnterBattery.Raise();
}

void Player::LeaveBattery() {
  // Has to come before the battery reference is cleared, because StopBatteryShoot finds the
  // battery through it and would otherwise leave it firing.
  StopBatteryShoot();
  // Detached with its world placement kept, so the hero stays where the battery held it when the
  // agent comes back on.
  transform()->SetParent(nullptr, true);
  mParentBattery = nullptr;
  enableDynamicTilt = true;
  if (engine::NavMeshAgent* a = agent()) a->SetEnabled(true);
  if (engine::Animator* anim = animator()) anim->Play("jumpend");
  onLeaveBattery.Raise();
}

void Player::BatteryShoot(const engine::Vector2& offsetYZ) {
  InteractiveBattery* battery = mParentBattery.Get();
  if (!battery) return;
  battery->Shoot(offsetYZ);
  if (engine::Animator* anim = animator()) anim->SetBool("BatteryShooting", true);
}

void Player::StopBatteryShoot() {
  InteractiveBattery* battery = mParentBattery.Get();
  if (!battery) return;
  battery->StopShoot();
  if (engine::Animator* anim = animator()) anim->SetBool("BatteryShooting", false);
}

ENGINE_REGISTER_CLASS(Player, Roamer) { c.Method("OnFireEvents", &Player::OnFireEvents); }
