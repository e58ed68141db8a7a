#include "combat/InteractiveBatteryGun.h"

#include <cmath>

#include "combat/Bullet.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using engine::Vector3;

namespace {

constexpr float kMuzzleEffectLife = 1;
constexpr float kMuzzleTint = 1.5f;
constexpr float kRecoilPitch = -3;
constexpr float kRecoilDuration = 0.06f;

}  // namespace

Vector3 InteractiveBatteryGun::GetAttackTargetPosition() {
  const engine::Transform* camera = mMainCameraTrans.Get();
  if (!camera) return CameraTargetPosition(Vector3(0));
  const float r = engine::Random::Range(0.0f, kMaxSpread);
  const float a = engine::Random::Range(0.0f, 360.0f);  // taken as radians, as aimed
  const Vector3 spread = camera->right() * std::cos(a) + camera->up() * std::sin(a);
  return CameraTargetPosition(glm::normalize(camera->forward() + r * spread));
}

void InteractiveBatteryGun::OnExcuteShoot() {
  engine::Transform* from = muzzle();
  if (!from) return;
  // A shot due before the last one's recoil has settled leaves from the barrel at rest.
  engine::Transform* recoil = vertical2();
  if (recoil) engine::Tweens::Kill(recoil, true);
  if (Bullet* bullet = Bullet::Create()) {
    bullet->speed = kBulletSpeed;
    // The hero's bullet, so it passes the hero; it starts a unit behind the muzzle.
    bullet->Shoot(from->position(), from->forward(), realATK(), mainColor(), Player::active(), "", -1);
  }
  if (!muzzleEffect.empty()) GameManager::PlayQEXEffect(muzzleEffect, mainColor() * kMuzzleTint, from, kMuzzleEffectLife);
  if (!fireSoundKey.empty()) GameManager::PlayEffect3D(fireSoundKey, from->position());
  if (recoil) {
    engine::TransformTweens::LocalRotate(recoil, Vector3(kRecoilPitch, 0, 0), kRecoilDuration)
        ->SetLoops(2, engine::LoopType::Yoyo);
  }
}

ENGINE_REGISTER_CLASS(InteractiveBatteryGun, InteractiveBattery) {}
