/*
 * Carries one bomb from the barrel to its blast. Create instantiates the model under the mortar's
 * top and calls Launch, which starts the trail, the slide out of the barrel and the fuse. When the
 * slide ends, Release detaches the bomb and hands it to physics. The fuse and a collision both
 * lead to ExcuteBomb, which acts on whichever comes first, while Update keeps measuring the
 * velocity that Release passes on.
 */
#include <algorithm>
#include <array>

#include "combat/Entity.h"
#include "combat/SecondaryWeaponBomb.h"
#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Ray.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"

using engine::Vector3;
using BombObject = SecondaryWeaponBomb::SecondaryWeaponBombObject;

namespace {

constexpr float kFuse = 3;
constexpr float kSlideOut = 0.3f;
constexpr Vector3 kSpin{1600, 800, 0};
constexpr float kDrag = 0.1f;
constexpr float kSplatSize = 0.25f;
constexpr float kBlastLife = 2;
constexpr float kTrailLinger = 1;
constexpr int32_t kBlastMask = GameManager::LayerMask_Default | GameManager::LayerMask_Monster;
// Shared by all bombs and refilled at each blast; it limits one blast to 128 colliders.
std::array<engine::Collider*, 128> sInBlast;

}  // namespace

BombObject* BombObject::Create(engine::GameObject* obj, int32_t atk, float damageRange, const engine::Color& color,
                               const Vector3& targetPoint) {
  engine::Transform* top = obj->transform()->parent();
  // Sharing the parent of the hidden model makes the local z axis the barrel's direction, along
  // which Launch slides the bomb.
  engine::GameObject* made = engine::Instantiate(kBombPath, top);
  if (!made) return nullptr;
  made->SetLayer(obj->layer());
  made->SetActive(true);
  engine::Transform* t = made->transform();
  t->SetLocalPosition({0, 0, 0});
  t->SetLocalRotation(engine::IdentityRotation());
  t->SetLocalScale({1, 1, 1});
  auto* bomb = made->AddComponent<BombObject>();
  bomb->atk = atk;
  bomb->damageRange = damageRange;
  bomb->color = color;
  bomb->targetPoint = targetPoint;
  // Launch must follow the assignments, because it derives the speed from targetPoint.
  bomb->Launch();
  return bomb;
}

void BombObject::Launch() {
  engine::Transform* t = transform();
  mTrailEffect = GameManager::PlayQEXEffect("trail_assisst_weapon01", t, 0);
  // Half the distance, held between 3 and 5: a target 8 units away gives 4, anything nearer than 6
  // gives 3 and anything beyond 10 gives 5.
  const float speed = std::clamp(glm::length(targetPoint - t->position()) * 0.5f, 3.0f, 5.0f);
  mLastPos = t->position();
  // The duration matches the slide's average speed to the launch speed: 0.3 units at speed 3 take
  // 0.1 s.
  engine::TransformTweens::LocalMoveZ(t, kSlideOut, kSlideOut / speed)->OnComplete([this, speed] { Release(speed); });
  // The fuse starts with the slide, not with the release. Without a contact there is no surface
  // normal, so the blast faces up.
  Invoke("ExcuteBomb", kFuse, [this] { ExcuteBomb(engine::kUp); });
}

void BombObject::Release(float speed) {
  engine::Transform* t = transform();
  // Detached with its world pose kept, so later turns of the mortar no longer move the bomb.
  t->SetParent(nullptr, true);
  gameObject()->AddComponent<engine::CapsuleCollider>();
  auto* body = gameObject()->AddComponent<engine::Rigidbody>();
  // mVelocity is the motion measured by the last Update, including what the bomb got from its
  // moving parent; the launch speed is added to it.
  body->SetVelocity(mVelocity + t->forward() * speed);
  body->AddTorque(t->TransformDirection(kSpin), engine::ForceMode::Force);
  body->SetCollisionDetectionMode(engine::CollisionDetectionMode::Continuous);
  body->SetDrag(kDrag);
}

void BombObject::Update() {
  const Vector3 position = transform()->position();
  const float dt = engine::Time::deltaTime();
  // Stopped time measures no motion (and never divides by zero).
  mVelocity = dt > 0 ? (position - mLastPos) / dt : Vector3(0);
  // Stored after the velocity is computed, as the start of the next frame's difference.
  mLastPos = position;
}

void BombObject::OnCollisionEnter(const engine::Collision& collision) {
  ExcuteBomb(collision.contacts.empty() ? engine::kUp : collision.contacts.front().normal);
}

void BombObject::ExcuteBomb(const Vector3& normal) {
  if (mIsDestroyed) return;
  // After a contact the fuse is still pending and must not fire later.
  CancelInvoke("ExcuteBomb");
  const Vector3 at = transform()->position();
  if (engine::Transform* blast = GameManager::PlayQEXEffect("boom_assist_weapon01", color, nullptr, kBlastLife)) {
    blast->SetPosition(at);
    blast->SetRotation(engine::LookRotationOr(normal, engine::kUp, blast->rotation()));
  }
  GameManager::PlayEffect3D("1013", at);
  // The ray starts one normal's length off the bomb's position and points back, so it meets the
  // surface from outside. With an upward normal it starts above and goes down.
  SplatManager::instance().DrawRay(engine::Ray(at + normal, -normal), color, kSplatSize, true, 2,
                                   "Entities/Brush/splat01");

  const int count = engine::Physics::OverlapSphereNonAlloc(at, damageRange, sInBlast, kBlastMask);
  // Held as references: a hit may destroy what the sphere found.
  std::array<engine::Ref<Entity>, sInBlast.size()> victims;
  for (int i = 0; i < count; ++i) victims[i] = sInBlast[i]->GetComponent<Entity>();
  // Damage starts once the references are all collected, and this loop no longer reads the shared
  // buffer.
  for (int i = 0; i < count; ++i)
    if (Entity* e = victims[i].Get()) e->BeAttack(atk);

  engine::Destroy(gameObject());
  // The trail is moved to the scene root so that it outlives the bomb, and goes 1 s later.
  if (engine::Transform* trail = mTrailEffect.Get()) {
    trail->SetParent(nullptr, true);
    engine::Destroy(trail->gameObject(), kTrailLinger);
  }
  mIsDestroyed = true;
}

ENGINE_REGISTER_CLASS_AS(SecondaryWeaponBomb::SecondaryWeaponBombObject, engine::Behaviour, "SecondaryWeaponBombObject",
                         SecondaryWeaponBombObject) {}
