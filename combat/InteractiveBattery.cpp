/*
 * Adds up drag offsets into a clamped yaw and pitch, turns the mount toward them over several
 * frames and converts elapsed time into shots. Init looks up the parts by name and comes first,
 * since the parts stay unset until then. Gunner and hero share one shooting flag, set by Shoot and
 * cleared by StopShoot; with a gunner Init sets it at once, and the hit that removes the gunner
 * clears it. Update acts on the flag, leaving the shot to OnExcuteShoot and the barrel's target to
 * GetAttackTargetPosition.
 */
#include "combat/InteractiveBattery.h"

#include <algorithm>

#include "combat/Player.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "shell/TovUtils.h"

using engine::Quaternion;
using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kTurnSpeed = 12;
constexpr float kMaxBarrelTurn = 30;  // degrees from rest
constexpr float kRestDuration = 0.3f;
constexpr float kAimDistance = 30;
constexpr float kDeathEffectLife = 2;
constexpr float kDeathEffectHeight = 0.75f;

// Without a level or its template the factor is 1, which leaves atk as it was set.
float MonsterHPFactor() {
  const Level* level = LevelManager::instance().level();
  return level && level->template_ ? level->template_->monsterHPfactor : 1;
}

engine::Ref<Transform> FindPart(const engine::GameObject* root, const char* name) {
  engine::GameObject* found = TovUtils::FindGameObjectByNameInAllChildren(root, name);
  return found ? found->transform() : nullptr;
}

void TweenToRest(Transform* part) {
  if (!part) return;
  // Ends an earlier tween on the part first, so that two never drive the same rotation.
  engine::Tweens::Kill(part);
  engine::TransformTweens::LocalRotate(part, Vector3(0), kRestDuration)->SetEase(engine::Ease::InOutSine);
}

}  // namespace

engine::Event<InteractiveBattery*> InteractiveBattery::onBoarded;

const bool InteractiveBattery::kResetRegistered = engine::Engine::AddProcessReset([] { onBoarded.Clear(); });

int32_t InteractiveBattery::realATK() const {
  // An atk of 105 with a factor of 1.25 makes 131.25, so the hit is 131.
  return GameNumbers::TruncateToInt(static_cast<float>(atk) * MonsterHPFactor());
}

void InteractiveBattery::Init(bool hasEnemy) {
  const engine::GameObject* root = gameObject();
  mMuzzle = FindPart(root, "muzzle");
  mHorizontal = FindPart(root, "horizontal");
  mVertical2 = FindPart(root, "vertical_1");
  mVertical = FindPart(root, "vertical");
  mBarrel = FindPart(root, "barrel");
  mPlayerMountPoint = FindPart(root, "player");
  if (engine::Camera* camera = engine::Camera::main()) mMainCameraTrans = camera->transform();
  if (!hasEnemy) return;
  mBatteryMonster = TovUtils::Instantiate(kBatteryMonsterPath, playerMountPoint());
  // A zero offset only starts the shooting: yaw and pitch stay 0, so the gunner fires straight
  // ahead.
  Shoot(engine::Vector2(0));
}

void InteractiveBattery::PutPlayer(Player* player) {
  if (!player) return;
  TovUtils::AddChild(player->gameObject(), playerMountPoint());
  // Raised after the seating, so a listener finds the hero already under the mount point.
  if (!onBoarded.empty()) onBoarded.Raise(this);
}

void InteractiveBattery::Shoot(const engine::Vector2& offset) {
  // Only the first call of a drag gets here. The tweens back to rest must end, or they would fight
  // the turning in Update, and the angles start again from 0.
  if (!mIsShooting) {
    mIsShooting = true;
    for (Transform* part : {horizontal(), vertical(), barrel()})
      if (part) engine::Tweens::Kill(part);
    mHorizontalAngles = 0;
    mVerticalAngles = 0;
  }
  // From 0, an offset of (100, 20) gives yaw 90 and pitch -20; a further (0, 10) would make the
  // pitch -30, which is held at -25.
  mHorizontalAngles = std::clamp(mHorizontalAngles + offset.x, -kMaxYaw, kMaxYaw);
  mVerticalAngles = std::clamp(mVerticalAngles - offset.y, kMinPitch, kMaxPitch);
}

void InteractiveBattery::StopShoot() {
  for (Transform* part : {barrel(), horizontal(), vertical()}) TweenToRest(part);
  mIsShooting = false;
}

void InteractiveBattery::Update() {
  const float dt = engine::Time::deltaTime();
  // Comes before the shooting test, so time spent at rest counts toward the next shot too.
  mCadence.Pass(dt);
  if (!mIsShooting) return;
  // At 60 frames a second this is 0.2, so a frame covers about a fifth of the turn that remains.
  const float t = dt * kTurnSpeed;
  if (Transform* yaw = horizontal())
    yaw->SetLocalRotation(engine::LerpRotation(yaw->localRotation(),
                                               engine::EulerToQuaternion(Vector3(0, mHorizontalAngles, 0)), t));
  if (Transform* pitch = vertical())
    pitch->SetLocalRotation(engine::LerpRotation(pitch->localRotation(),
                                                 engine::EulerToQuaternion(Vector3(mVerticalAngles, 0, 0)), t));
  // Done before the shots, so they leave along this frame's aim. A gunner's barrel is not aimed.
  if (!mBatteryMonster) AimBarrel();
  // A rate of 0 or below never fires.
  const int shots = atkHz > 0 ? mCadence.Take(1 / atkHz) : 0;
  // At 8 shots a second the interval handed over is 0.125 seconds; a count above 1 fires them all
  // within this frame.
  for (int i = 0; i < shots; ++i) OnExcuteShoot();
}

void InteractiveBattery::AimBarrel() {
  Transform* part = barrel();
  if (!part) return;
  // Back to rest first, so the limit is measured from the mount and not from the last frame's aim,
  // which would let the barrel creep past it. A target 20 degrees off is reached; one 50 degrees
  // off gets a turn of 30.
  part->SetLocalRotation(engine::IdentityRotation());
  const Quaternion rest = part->rotation();
  const Quaternion aim = engine::LookRotationOr(GetAttackTargetPosition() - part->position(), engine::kUp, rest);
  part->SetRotation(engine::RotateTowards(rest, aim, kMaxBarrelTurn));
}

Vector3 InteractiveBattery::CameraTargetPosition(const Vector3& direction) const {
  const Transform* camera = mMainCameraTrans.Get();
  if (!camera) {
    // Without a camera the turret fires straight out of its muzzle.
    const Transform* from = muzzle() ? muzzle() : transform();
    return from->position() + from->forward() * kAimDistance;
  }
  // With the turret 6 units deep, the ray starts 6 units along direction and can hit up to 36 from
  // the camera.
  const float depth = camera->InverseTransformPoint(transform()->position()).z;
  const engine::Ray ray(camera->position() + direction * depth, direction);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(ray, hit, kAimDistance, cRaycastLayerMask)) return hit.point;
  return camera->position() + direction * kAimDistance;
}

void InteractiveBattery::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  if (mBatteryMonster) KillGunner();
}

// Any hit, whatever its damage, frees the turret.
void InteractiveBattery::KillGunner() {
  // Ends the shooting Init began, so the parts swing back and the hero's first drag starts from
  // zero angles.
  StopShoot();
  GameManager::PlayEffect3D("1020", transform()->position());
  engine::Color color{1, 1, 1, 1};
  // The colour has to be read while the gunner still exists; without the skin or its material the
  // effect stays white.
  if (auto* skin = TovUtils::FindComponent<engine::SkinnedMeshRenderer>(mBatteryMonster.Get(), "enamy_1"))
    if (const engine::Material* material = skin->material()) color = material->GetColor("_Color");
  if (Transform* effect = GameManager::PlayQEXEffect("special_death", color, nullptr, kDeathEffectLife))
    effect->SetPosition(transform()->position() + engine::kUp * kDeathEffectHeight);
  engine::Destroy(mBatteryMonster.Get());
  // playerCanSit and the barrel's aiming both test this reference, so clearing it opens the seat
  // at once.
  mBatteryMonster = nullptr;
}

// A turret flashes like a body when struck, not like the props' paint splash.
void InteractiveBattery::PlayBulletHitEffect(const engine::RaycastHit& raycastHit) {
  Entity::PlayBulletHitEffect(raycastHit);
}

ENGINE_REGISTER_CLASS(InteractiveBattery, InteractiveObject) {
  c.Field("muzzleEffect", &InteractiveBattery::muzzleEffect);
  c.Field("fireSoundKey", &InteractiveBattery::fireSoundKey);
  // A turret that could not fire or harm would leave its stage's monsters standing.
  c.Field("atkHz", &InteractiveBattery::atkHz, {0.1f, 60, 8});
  c.Field("atk", &InteractiveBattery::atk, {1, 100000, 100});
}
