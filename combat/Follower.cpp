/*
 * Aims and fires the companion's weapon. Create copies the template, makes the result the active
 * follower and runs Init; Equip then mounts the weapon models and finds their muzzles. StartAttack
 * and StopAttack switch the attacking state and the water jet, while Update blends the aim solver
 * in or out and calls Fire once it has full weight. Fire turns the attack rate into a number of
 * shots, and FireShot spreads each over the muzzles of the weapon's kind. The target points are
 * only read here, so they have to be kept up to date from outside.
 */
#include "combat/Follower.h"

#include <algorithm>
#include <cmath>

#include "combat/Bullet.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "engine/anim/AnimatorController.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

using engine::Vector3;

namespace {

// A full blend takes 1 / 8 = 0.125 s, which is also the least wait between the start of an attack
// and its first shot.
constexpr float kAimBlendRate = 8;  // weight per second
constexpr float kEffectBrightness = 1.5f;
constexpr float kMuzzleFireLife = 1;
constexpr float kScatterMaxLead = 3;  // pellets start up to this far ahead, so they spread along the line
// Pellets 0, 5, 10 and so on make a hit sound, so a wide spread does not play dozens at once.
constexpr int kScatterHitSoundEvery = 5;
constexpr float kMinFireVolume = 0.05f;
constexpr float kMaxFireVolume = 0.3f;

// None and Quantity only bound the enum, so both are refused.
bool IsKnownKind(PrimaryWeaponType kind) {
  return kind > PrimaryWeaponType::None && kind < PrimaryWeaponType::Quantity;
}

}  // namespace

engine::Ref<Follower> Follower::sActive;
// These three flags let each message through once; the rate check, for one, would otherwise log
// every frame.
bool Follower::sKindReported = false;
bool Follower::sSlotReported = false;
bool Follower::sRateReported = false;
engine::Event<Follower*> Follower::onShot;

const bool Follower::kResetRegistered = engine::Engine::AddProcessReset([] {
  sActive = nullptr;
  onShot.Clear();
  sKindReported = false;
  sSlotReported = false;
  sRateReported = false;
});

Follower* Follower::active() { return sActive.Get(); }

Follower* Follower::Create(engine::Transform* parent, const engine::Color& color) {
  Follower* follower = Entity::Create<Follower>(kPath, parent);
  if (!follower) return nullptr;
  // The newest follower replaces the one before. Being a reference, it reads as null once that
  // follower is destroyed.
  sActive = follower;
  follower->Init(color);
  return follower;
}

void Follower::Init(const engine::Color& color) {
  mMainColor = color;
  mAniIsAttackingID = engine::Animator::StringToHash("IsAttacking");
  if (engine::GameObject* forward = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "forward"))
    mWeaponCenterForward = forward->transform();
  mTargetFollowing = gameObject()->AddComponent<TargetFollowing>();
  // The solver sits below the root, so the follow rig's turn of the root
  // does not undo its aim.
  mAimIK = GetComponentInChildren<engine::AimIK>(true);
  if (engine::AimIK* ik = mAimIK.Get()) {
    ik->aimTransform = mWeaponCenterForward;
    // No aiming until an attack starts; Update raises the weight from here.
    ik->weight = 0;
  }
  const engine::Color glow = mMainColor * kEffectBrightness;
  for (const char* nozzle : {"nozzle_l", "nozzle_r"})
    if (engine::GameObject* at = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), nozzle))
      GameManager::PlayQEXEffect("special_flowerfly", glow, at->transform(), 0);
}

void Follower::Equip(const PrimaryWeaponTemplate::Ptr& weaponTemplate, const AttributeSet* attributes) {
  // Taken before the early return, so equipping the same template again still picks up a new
  // attribute set.
  mAttributeSet = attributes;
  if (weaponTemplate == mTemplate) return;
  mTemplate = weaponTemplate;
  for (engine::Ref<engine::GameObject>* weapon : {&mLeftWeapon, &mRightWeapon}) {
    if (engine::GameObject* old = weapon->Get()) engine::Destroy(old);
    *weapon = nullptr;
  }
  // Cleared along with the weapons, so that a kind with one gun, or a failed mount, does not fire
  // from an old muzzle.
  mLeftWeaponMuzzle = nullptr;
  mRightWeaponMuzzle = nullptr;
  // Without a template the companion is disarmed, and Fire does nothing.
  if (!weaponTemplate) return;
  if (!IsKnownKind(weaponTemplate->type)) {
    if (!sKindReported) engine::Log::Error("primary weapon {} names no weapon kind", weaponTemplate->key);
    sKindReported = true;
    return;
  }

  if (engine::GameObject* right = MountWeapon(weaponTemplate->mountpointName)) {
    mRightWeapon = right;
    // The muzzle is the weapon's first child. A model without children leaves it null, and Shoot
    // then fires nothing from it.
    if (right->transform()->childCount() > 0) mRightWeaponMuzzle = right->transform()->GetChild(0);
  }
  engine::AimIK* ik = mAimIK.Get();
  if (weaponTemplate->type == PrimaryWeaponType::two_gun) {
    if (engine::GameObject* left = MountWeapon(weaponTemplate->mountpointName + "_L")) {
      mLeftWeapon = left;
      if (left->transform()->childCount() > 0) mLeftWeaponMuzzle = left->transform()->GetChild(0);
    }
    // Aim turns the two guns one by one, so the solver only points the companion's centre; with a
    // single gun it points the muzzle itself.
    if (ik) ik->aimTransform = mWeaponCenterForward;
  } else if (ik) {
    ik->aimTransform = mRightWeaponMuzzle;
  }
  if (engine::Animator* a = animator())
    a->SetRuntimeAnimatorController(
        engine::Resources::Load<engine::AnimatorController>(weaponTemplate->runtimeAnimatorController));
}

// Reads mTemplate, so Equip has to store the new template before calling this.
engine::GameObject* Follower::MountWeapon(const std::string& mountpoint) {
  engine::GameObject* at = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), mountpoint);
  if (!at) {
    engine::Log::Error("the companion has no mount point '{}' for weapon {}", mountpoint, mTemplate->key);
    return nullptr;
  }
  return TovUtils::Instantiate(mTemplate->prefabPath, at->transform());
}

void Follower::StartAttack() {
  mIsAttacking = true;
  if (!mTemplate) return;
  const PrimaryWeaponType kind = mTemplate->type;
  // Bubbles and scatter play "manualAttack" with each shot in FireShot instead of holding this
  // flag.
  if (kind != PrimaryWeaponType::bubbles && kind != PrimaryWeaponType::scatter)
    if (engine::Animator* a = animator()) a->SetBool(mAniIsAttackingID, true);
  if (kind != PrimaryWeaponType::water_gun) return;
  StartWaterColumn();
  SampleSound2D::PlayEffect(mTemplate->fireSoundKey);
}

void Follower::StartWaterColumn() {
  // The jet is made on first use and kept. A later start only replays its muzzle effect, or goes
  // on to make one if there is none.
  if (!mWaterColumn) {
    WaterColumn* jet = WaterColumn::CreateForGun(mMainColor, Attribute(AttributeType::atk_hz),
                                                 GameNumbers::TruncateToInt(Attribute(AttributeType::atk)),
                                                 mTemplate->bulletHitFloorEffect);
    if (!jet) return;
    mWaterColumn = jet;
  } else if (engine::ParticleSystem* effect = mWaterMuzzleEffect.Get()) {
    effect->Play();
    return;
  }
  if (mTemplate->muzzleEffect.empty()) return;
  if (engine::Transform* effect =
          GameManager::PlayQEXEffect(mTemplate->muzzleEffect, mMainColor, mRightWeaponMuzzle.Get(), 0))
    mWaterMuzzleEffect = effect->GetComponentInChildren<engine::ParticleSystem>(true);
}

void Follower::StopAttack() {
  mIsAttacking = false;
  // Cleared before the template is checked, so the attack pose also ends when no weapon is left.
  if (engine::Animator* a = animator()) a->SetBool(mAniIsAttackingID, false);
  if (!mTemplate) return;
  if (mTemplate->type == PrimaryWeaponType::water_gun) {
    if (WaterColumn* jet = mWaterColumn.Get()) jet->Stop();
    if (engine::ParticleSystem* effect = mWaterMuzzleEffect.Get()) effect->Stop();
    SampleSound2D::StopEffect(mTemplate->fireSoundKey);
  } else if (mTemplate->type == PrimaryWeaponType::two_gun) {
    // Aim has set the guns' world rotation; the identity puts them back as their mounts hold them.
    for (const engine::Ref<engine::GameObject>& weapon : {mLeftWeapon, mRightWeapon})
      if (engine::GameObject* w = weapon.Get()) w->transform()->SetLocalRotation(engine::IdentityRotation());
  }
}

void Follower::Update() {
  Character::Update();
  const float dt = engine::Time::deltaTime();
  // Time also passes between attacks, so the wait after the last shot runs off while the companion
  // rests.
  mCadence.Pass(dt);
  engine::AimIK* ik = mAimIK.Get();
  if (mIsAttacking) {
    Aim();
    // Comparing with exactly 1 works because the clamp below yields exactly 1. Without a solver
    // nothing is fired.
    if (ik && ik->weight == 1) Fire();
  }
  // Blended after firing, so a shot sees the weight of the frame before. At 60 frames per second
  // each adds 0.133: the eighth reaches 1 and the ninth fires.
  if (ik) ik->weight = std::clamp(ik->weight + (mIsAttacking ? dt : -dt) * kAimBlendRate, 0.0f, 1.0f);
}

void Follower::Aim() {
  engine::AimIK* ik = mAimIK.Get();
  if (!mTemplate || mTemplate->type != PrimaryWeaponType::two_gun) {
    if (ik) ik->targetPosition = targetPoint;
    return;
  }
  // The left gun follows targetPoint and the right one targetPoint2.
  const std::pair<engine::Ref<engine::GameObject>, Vector3> guns[] = {{mLeftWeapon, targetPoint},
                                                                      {mRightWeapon, targetPoint2}};
  for (const auto& [weapon, at] : guns)
    if (engine::GameObject* w = weapon.Get()) {
      engine::Transform* t = w->transform();
      t->SetRotation(engine::LookRotationOr(at - t->position(), engine::kUp, t->rotation()));
    }
  // The body faces the middle between the targets: x = -2 and x = 4 give 1.
  if (ik) ik->targetPosition = (targetPoint + targetPoint2) * 0.5f;
}

void Follower::Fire() {
  if (!mTemplate || !IsKnownKind(mTemplate->type)) return;
  if (mTemplate->type == PrimaryWeaponType::water_gun) {
    // The jet keeps its own rate.
    if (WaterColumn* jet = mWaterColumn.Get(); jet && mRightWeaponMuzzle) {
      // Read before Shoot, which may switch the jet on. onShot is thus raised once when the water
      // starts, not in every frame it runs.
      const bool turnsOn = !jet->isShooting();
      jet->Shoot(mRightWeaponMuzzle.Get());
      if (turnsOn && !onShot.empty()) onShot.Raise(this);
    }
    return;
  }
  // Written as a negation so that a wait that is not a number also holds fire.
  if (!(mCadence.untilNext() < 0)) return;
  const float rate = Attribute(AttributeType::atk_hz);
  // Catches zero, negative and not-a-number rates before the division by rate below.
  if (!(rate > 0)) {
    if (!sRateReported) engine::Log::Warning("primary weapon {} with attack rate {} fires nothing", mTemplate->key, rate);
    sRateReported = true;
    return;
  }
  // A rate above the frame rate fires more than one shot a frame.
  for (int shots = mCadence.Take(1 / rate); shots > 0; --shots) {
    // Subscribers get the time between shots: a rate of 4 gives 0.25 s.
    if (!onAttack.empty()) onAttack.Raise(1 / rate);
    FireShot(mTemplate->type);
  }
  if (!mTemplate->fireAnimatorState.empty())
    if (engine::GameObject* weapon = mRightWeapon.Get())
      if (auto* a = weapon->GetComponent<engine::Animator>()) a->Play(mTemplate->fireAnimatorState, -1, 0.0f);
  // Like the animation above, the sound plays once per call, however many shots the loop fired.
  if (!mTemplate->fireSoundKey.empty())
    SampleSound2D::PlayEffect(mTemplate->fireSoundKey, false, 0,
                              engine::Random::Range(kMinFireVolume, kMaxFireVolume));
}

void Follower::FireShot(PrimaryWeaponType kind) {
  engine::Transform* right = mRightWeaponMuzzle.Get();
  switch (kind) {
    case PrimaryWeaponType::bubbles:
      Shoot(right);
      if (engine::Animator* a = animator()) a->Play("manualAttack", 0, 0.0f);
      break;
    case PrimaryWeaponType::gatlin:
    case PrimaryWeaponType::rifle:
      Shoot(right);
      break;
    case PrimaryWeaponType::scatter:
      if (right && !scatterTargets.empty()) {
        // Taken once, so all pellets of the shot start from the same point.
        const Vector3 muzzle = right->position();
        for (size_t i = 0; i < scatterTargets.size(); ++i) {
          // A target at the muzzle itself gives no direction: that pellet goes straight ahead.
          const Vector3 toTarget = scatterTargets[i] - muzzle;
          const float distance = glm::length(toTarget);
          const Vector3 direction = distance > 0 ? toTarget / distance : right->forward();
          // ShootBullet adds one more unit along the direction, so a pellet appears 1 to 4 units
          // from the muzzle.
          const Vector3 start = muzzle + direction * engine::Random::Range(0.0f, kScatterMaxLead);
          ShootBullet(start, direction, i % kScatterHitSoundEvery == 0);
        }
        // One flash for the whole spread, not one per pellet.
        PlayMuzzleFireEffect(right);
      }
      if (engine::Animator* a = animator()) a->Play("manualAttack", 0, 0.0f);
      break;
    case PrimaryWeaponType::two_gun:
      Shoot(mLeftWeaponMuzzle.Get());
      Shoot(right);
      break;
    default:
      break;
  }
}

void Follower::Shoot(engine::Transform* muzzle) {
  // A missing muzzle drops just this barrel's shot; with two guns the other still fires.
  if (!muzzle) return;
  ShootBullet(muzzle->position(), muzzle->forward(), true);
  PlayMuzzleFireEffect(muzzle);
}

void Follower::ShootBullet(const Vector3& startPoint, const Vector3& direction, bool needHitSoundEffect) {
  Bullet* bullet = Bullet::Create(mTemplate->bulletResPath);
  // Happens when the template is unusable or too many bullets are alive. The shot is dropped and
  // onShot stays silent, though the callers still play the muzzle effect.
  if (!bullet) return;
  // Must precede Shoot, which reads it to choose the flight look. The fields set after Shoot are
  // not needed before the bullet's first Update.
  bullet->scaleRotateAnimated = mTemplate->bulletScaleRotateAnimated;
  // The attack is cut to a whole number, so 12.9 deals 12.
  bullet->Shoot(startPoint, direction, GameNumbers::TruncateToInt(Attribute(AttributeType::atk)), mMainColor, this,
                mTemplate->bulletFlyEffect, 1);
  bullet->bombEffect = mTemplate->bulletBombEffect;
  bullet->speed = engine::Random::Range(mTemplate->minBulletSpeed, mTemplate->maxBulletSpeed);
  bullet->needHitSoundEffect = needHitSoundEffect;
  bullet->hitFloorEffect = mTemplate->bulletHitFloorEffect;
  bullet->damageRange = Attribute(AttributeType::damage_range);
  // Raised per bullet, once it is fully set up: two guns raise it twice a shot, scatter once per
  // pellet.
  if (!onShot.empty()) onShot.Raise(this);
}

void Follower::PlayMuzzleFireEffect(engine::Transform* muzzle) {
  if (mTemplate->muzzleEffect.empty()) return;
  GameManager::PlayQEXEffect(mTemplate->muzzleEffect, mMainColor * kEffectBrightness, muzzle, kMuzzleFireLife);
}

float Follower::Attribute(AttributeType type) const {
  // A missing set and a missing slot are treated alike: one log entry, then 0. As a rate that
  // fires nothing, and as a damage range it means no area damage.
  const AttributeSlot* slot = mAttributeSet ? mAttributeSet->Item(type) : nullptr;
  if (slot) return slot->value();
  if (!sSlotReported) engine::Log::Error("the companion's weapon has no attribute '{}'", EnumName(type));
  sSlotReported = true;
  return 0;
}

ENGINE_REGISTER_CLASS(Follower, Character) {}
