/*
 * Lets the drone find, face and shoot monsters by itself. Both attacking states run the same
 * Attack, so holding a finger changes nothing for it. Attack advances the cadence, rescans for a
 * target at intervals, then either turns to the target and shoots or spins idly. CalcAttackTarget
 * leaves its choice in mAttackTarget, a reference that may have become null by the time Attack
 * reads it.
 */
#include "combat/SecondaryWeaponUAV.h"

#include <array>
#include <cmath>

#include "combat/Bullet.h"
#include "combat/Player.h"
#include "data/GameNumbers.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TransformTweens.h"
#include "shell/TovUtils.h"

using engine::Vector3;

namespace {

constexpr float kScanPeriod = 0.3f;
constexpr float kTurnRate = 5;
constexpr float kIdleSpin = 25;  // degrees per second
constexpr float kBulletSpeed = 32;
constexpr float kDirectionOffsetScale = 0.5f;
constexpr float kNoneNearer = 100000000;
// Scratch space shared by all drones and overwritten at each scan, which considers at most 128
// colliders.
std::array<engine::Collider*, 128> sInRange;

engine::Transform* Descendant(const engine::GameObject* root, std::string_view name) {
  engine::GameObject* found = TovUtils::FindGameObjectByNameInAllChildren(root, name);
  return found ? found->transform() : nullptr;
}

}  // namespace

void SecondaryWeaponUAV::Init(engine::Transform* followTarget) {
  SecondaryWeapon::Init(followTarget);
  // Must come after the base Init, which creates the follower and sets it to Forward. With None
  // the drone's heading is left to Attack and TurnTo.
  targetFollowing()->orientation = TargetFollowing::Orientation::None;
  const engine::GameObject* self = gameObject();
  mSelfTrans = transform();
  mBarrel = Descendant(self, "barrel");
  mMuzzle = Descendant(self, "muzzle");
  mRoot = Descendant(self, "root");
  if (!mBarrel || !mMuzzle) engine::Log::Error("drone '{}' lacks its barrel or muzzle: it fires nothing", self->name());
  if (engine::Transform* root = mRoot.Get())
    engine::TransformTweens::LocalMoveY(root, 0.15f, 1)
        ->SetEase(engine::Ease::InOutSine)
        ->SetLoops(-1, engine::LoopType::Yoyo);
}

void SecondaryWeaponUAV::OnManualAttackingUpdate(LiteFSMState& state) { Attack(state.DeltaTime); }

void SecondaryWeaponUAV::OnAutoAttackingUpdate(LiteFSMState& state) { Attack(state.DeltaTime); }

void SecondaryWeaponUAV::Attack(float dt) {
  if (!mBarrel || !mMuzzle) return;
  // Time counts for the cadence even while there is no target.
  mCadence.Pass(dt);
  mCalcAttackTargetCountdown -= dt;
  // The countdown begins at 0, so the first frame with time passing scans at once; after that a
  // scan comes about every 0.3 s.
  if (mCalcAttackTargetCountdown < 0) {
    CalcAttackTarget();
    mCalcAttackTargetCountdown = kScanPeriod;
  }
  engine::Transform* barrel = mBarrel.Get();
  const Monster* target = mAttackTarget.Get();
  // Checked every frame, because the target can die or vanish between two scans.
  if (!target || target->hp() <= 0) {
    engine::Transform* self = mSelfTrans.Get();
    // Multiplying from the left turns about the world's vertical axis. The barrel meanwhile eases
    // back to its rest pose.
    self->SetRotation(engine::EulerToQuaternion({0, dt * kIdleSpin, 0}) * self->rotation());
    barrel->SetLocalRotation(engine::LerpRotation(barrel->localRotation(), engine::IdentityRotation(), dt * kTurnRate));
    return;
  }
  TurnTo(*target, dt);
  if (!(mCadence.untilNext() < 0)) return;
  for (int shots = mCadence.Take(AttackPeriod()); shots > 0; --shots) Shoot();
}

// Splits the aim in two: the body takes the heading, the barrel takes the pitch. Both ease towards
// their goal by a share of the remaining turn per frame.
void SecondaryWeaponUAV::TurnTo(const Monster& target, float dt) {
  engine::Transform* self = mSelfTrans.Get();
  const Vector3 d = target.center() - self->position();
  const Vector3 flat(d.x, 0, d.z);
  // Straight above or below there is no heading to turn to.
  if (!(glm::length(flat) > 1e-5f)) return;
  self->SetRotation(engine::LerpRotation(self->rotation(), engine::LookRotation(flat), dt * kTurnRate));
  // The pitch from the horizontal to the target, about the drone's right.
  const Vector3 axis(flat.z, 0, -flat.x);
  // Rounding can push the dot product slightly past 1, where acos would give NaN; the clamp
  // prevents that.
  const float unsignedAngle =
      glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(flat), glm::normalize(d)), -1.0f, 1.0f)));
  // The cross product tells above from below. For a target 3 ahead and 3 above it points against
  // the axis, so the pitch is -45; for one 3 below, it is +45.
  const float pitch = glm::dot(glm::cross(flat, d), axis) < 0 ? -unsignedAngle : unsignedAngle;
  engine::Transform* barrel = mBarrel.Get();
  barrel->SetLocalRotation(
      engine::LerpRotation(barrel->localRotation(), engine::EulerToQuaternion({pitch, 0, 0}), dt * kTurnRate));
}

void SecondaryWeaponUAV::Shoot() {
  Bullet* bullet = Bullet::Create();
  if (!bullet) return;
  bullet->speed = kBulletSpeed;
  engine::Transform* muzzle = mMuzzle.Get();
  const int32_t atk = GameNumbers::TruncateToInt(Attribute(AttributeType::atk));
  bullet->Shoot(muzzle->position(), muzzle->forward(), atk, color(), Player::active(), "", kDirectionOffsetScale);
  if (!onShot.empty()) onShot.Raise(this);
}

// A living target whose centre is still within the radius is kept even if another monster has come
// nearer, so the drone does not flit between targets. Otherwise the nearest centre among the
// colliders found wins.
void SecondaryWeaponUAV::CalcAttackTarget() {
  const float radius = Attribute(AttributeType::atk_distance);
  const Vector3 at = mSelfTrans->position();
  if (const Monster* kept = mAttackTarget.Get(); kept && kept->hp() > 0) {
    if (glm::length(kept->center() - at) <= radius) return;
  }
  // Cleared before the search, so an empty result sends Attack to its idle spin.
  mAttackTarget = nullptr;
  // The sphere finds colliders, while the test above measures centres. With radius 10, a monster
  // centred at 10.5 can be found here, yet it has to win the search again at the next scan.
  const int count = engine::Physics::OverlapSphereNonAlloc(at, radius, sInRange, GameManager::LayerMask_Monster);
  float best = kNoneNearer;
  for (int i = 0; i < count; ++i) {
    Monster* monster = sInRange[i]->GetComponent<Monster>();
    if (!monster) continue;
    const float distance = glm::length(monster->center() - at);
    // The strict comparison keeps the first of two equally near monsters.
    if (distance < best) {
      best = distance;
      mAttackTarget = monster;
    }
  }
}

ENGINE_REGISTER_CLASS(SecondaryWeaponUAV, SecondaryWeapon) {}
