/*
 * Flies a projectile frame by frame until it hits something or runs out of range. Create takes a
 * place under the live bound, Shoot sets the starting pose and the ray mask, and Update casts,
 * moves and steers in that order. Bomb ends the flight with effect, sound, splat and damage. The
 * caller fills in the public fields, and trialEffect must be set before Shoot, which reads it
 * once.
 */
#include "combat/Missile.h"

#include <array>

#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "shell/TovUtils.h"

using engine::Vector3;

namespace {

constexpr float kRange = 100;
constexpr float kSplatSize = 0.15f;
constexpr float kEffectLife = 3;
// Far enough ahead that a missile whose target died flies on as it was heading.
constexpr float kHeadingReach = 1000;
constexpr int32_t kBlastMask = GameManager::LayerMask_Default | GameManager::LayerMask_Monster;
std::array<engine::Collider*, 128> sInBlast;
// A missile past the bound is skipped: the cast still fires those there is
// room for.
engine::LiveBound sAlive("missiles", Missile::kMostAlive, "further missiles are skipped until some end");

}  // namespace

Missile* Missile::Create(const std::string& resPath) {
  // Taken before the object is made; if the template is missing, the local slot gives the place
  // back on return.
  engine::LiveBound::Slot slot = sAlive.Take();
  if (!slot) return nullptr;
  engine::GameObject* made = TovUtils::Instantiate(resPath);
  if (!made) return nullptr;
  Missile* missile = made->AddComponent<Missile>();
  missile->mAlive = std::move(slot);
  return missile;
}

void Missile::Awake() { mSelfTrans = transform(); }

Vector3 Missile::targetPosition() const {
  const Entity* e = target.Get();
  return e ? e->center() : point;
}

void Missile::Shoot(const Vector3& origin, const Vector3& forward) {
  engine::Transform* t = mSelfTrans.Get();
  if (!trialEffect.empty()) mTrialEffect = GameManager::PlayQEXEffect(trialEffect, t, 0);
  t->SetPosition(origin);
  t->SetRotation(engine::LookRotationOr(forward, engine::kUp, t->rotation()));
  // Takes the player and bomb layers out of the flight ray, so the missile passes through both.
  mLayerMask &= ~(GameManager::LayerMask_Player | GameManager::LayerMask_Bomb);
}

void Missile::Update() {
  engine::Transform* t = mSelfTrans.Get();
  const float dt = engine::Time::deltaTime();
  const float step = speed * dt;
  engine::RaycastHit hit;
  // The ray covers exactly this frame's step, so a fast missile cannot jump a thin wall: at speed
  // 16 and 0.02 s it looks 0.32 units ahead.
  if (engine::Physics::Raycast(engine::Ray(t->position(), t->forward()), hit, step, mLayerMask)) {
    Bomb(hit.point, hit.normal);
    return;
  }
  mTotalMoveDistance += step;
  t->SetPosition(t->position() + t->forward() * step);
  Steer(t, dt);
  if (mTotalMoveDistance > kRange) {
    engine::Destroy(gameObject());
    return;
  }
  // Refreshed while the target lives, because targetPosition falls back to this point once it is
  // gone.
  if (target) point = t->position() + t->forward() * kHeadingReach;
}

void Missile::Steer(engine::Transform* t, float dt) {
  const Vector3 toTarget = targetPosition() - t->position();
  // Sitting on the target, or heading straight at it: nothing to turn toward.
  if (!(glm::length(toTarget) > 1e-5f)) return;
  const Vector3 d = glm::normalize(toTarget);
  // This is the part of the forward vector at right angles to d. It shrinks to zero when the two
  // are parallel, which the next check catches before LookRotation.
  const Vector3 up = glm::cross(d, glm::cross(t->forward(), d));
  if (!(glm::length(up) > 1e-6f)) return;
  const engine::Quaternion look = engine::LookRotation(d, up);
  // Limits the turn: 300 degrees per second over 0.02 s allows 6 degrees.
  t->SetRotation(engine::RotateTowards(t->rotation(), look, dt * angularSpeed));
}

void Missile::Bomb(const Vector3& at, const Vector3& normal) {
  if (!bombEffect.empty())
    if (engine::Transform* blast = GameManager::PlayQEXEffect(bombEffect, color, nullptr, kEffectLife)) {
      blast->SetPosition(at);
      blast->SetRotation(engine::LookRotationOr(normal, engine::kUp, blast->rotation()));
    }
  if (!bombSoundKey.empty()) GameManager::PlayEffect3D(bombSoundKey, at);
  // The ray starts one normal's length off the surface and points back at it, so it meets the
  // surface just hit.
  SplatManager::instance().DrawRay(engine::Ray(at + normal, -normal), color, damageRange * kSplatSize, true, 2,
                                   SplatManager::kDefaultSplat);
  if (damageRange > 0) {
    // The buffer holds 128 colliders, so a blast reaches no more than that.
    const int count = engine::Physics::OverlapSphereNonAlloc(at, damageRange, sInBlast, kBlastMask);
    // Held as references: a hit may destroy what the sphere found.
    std::array<engine::Ref<Entity>, sInBlast.size()> victims;
    for (int i = 0; i < count; ++i) victims[i] = sInBlast[i]->GetComponent<Entity>();
    for (int i = 0; i < count; ++i)
      if (Entity* e = victims[i].Get()) e->BeAttack(atk);
  }
  if (engine::Transform* trail = mTrialEffect.Get()) {
    // Detached with its world pose kept, so the trail lingers for kEffectLife instead of vanishing
    // with the missile.
    trail->SetParent(nullptr, true);
    engine::Destroy(trail->gameObject(), kEffectLife);
  }
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_CLASS(Missile, engine::Behaviour) {}
