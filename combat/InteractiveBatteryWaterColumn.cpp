/*
 * Keeps a water jet, a looping muzzle effect and a sound in step with the turret's shooting state.
 * Init builds the jet and the effect, Shoot starts the spray, Update re-aims the jet from the
 * muzzle on each frame of shooting, and StopShoot shuts all of it down. The jet and the particles
 * are held as Refs and looked up again before each use, since either may be absent.
 */
#include "combat/InteractiveBatteryWaterColumn.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "shell/SampleSound2D.h"

void InteractiveBatteryWaterColumn::Init(bool hasEnemy) {
  // An enemy gunner starts shooting inside the base, before the jet and
  // its muzzle effect exist; the spray starts once they do.
  InteractiveBattery::Init(hasEnemy);
  mWaterColumn = WaterColumn::CreateForBattery(mainColor(), atkHz, realATK(), bulletHitEffect);
  mMuzzleEffect = nullptr;
  if (engine::Transform* effect = GameManager::PlayQEXEffect(muzzleEffect, mainColor(), muzzle(), 0)) {
    mMuzzleEffect = effect->gameObject()->GetComponentInChildren<engine::ParticleSystem>();
    // Held stopped until the first shot, because StartSpray reads isPlaying to tell whether the
    // spray has already begun.
    if (engine::ParticleSystem* particles = mMuzzleEffect.Get()) particles->Stop();
  }
  if (isShooting()) StartSpray();
}

void InteractiveBatteryWaterColumn::Shoot(const engine::Vector2& offset) {
  InteractiveBattery::Shoot(offset);
  StartSpray();
}

void InteractiveBatteryWaterColumn::StartSpray() {
  engine::ParticleSystem* particles = mMuzzleEffect.Get();
  // A further Shoot while the particles play ends here, so the sound is not started a second time;
  // with no muzzle effect there is no sound either.
  if (!particles || particles->isPlaying()) return;
  particles->Play();
  if (!fireSoundKey.empty()) SampleSound2D::PlayEffect(fireSoundKey);
}

void InteractiveBatteryWaterColumn::StopShoot() {
  InteractiveBattery::StopShoot();
  if (WaterColumn* jet = mWaterColumn.Get()) jet->Stop();
  if (!fireSoundKey.empty()) SampleSound2D::StopEffect(fireSoundKey);
  if (engine::ParticleSystem* particles = mMuzzleEffect.Get(); particles && particles->isPlaying()) particles->Stop();
}

void InteractiveBatteryWaterColumn::Update() {
  InteractiveBattery::Update();
  if (!isShooting()) return;
  if (WaterColumn* jet = mWaterColumn.Get(); jet && muzzle()) jet->Shoot(muzzle()->position(), muzzle()->forward());
}

// The jet sits at the scene root; it goes with its turret.
void InteractiveBatteryWaterColumn::OnDestroy() {
  if (WaterColumn* jet = mWaterColumn.Get()) engine::Destroy(jet->gameObject());
  InteractiveBattery::OnDestroy();
}

engine::Vector3 InteractiveBatteryWaterColumn::GetAttackTargetPosition() {
  const engine::Transform* camera = mMainCameraTrans.Get();
  return CameraTargetPosition(camera ? camera->forward() : engine::Vector3(0));
}

ENGINE_REGISTER_CLASS(InteractiveBatteryWaterColumn, InteractiveBattery) {}
