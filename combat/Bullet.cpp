/*
 * Takes a shot from a copied template to its end. Create claims a place in the live count and
 * makes the copy; Shoot or ShootByPhysics runs Init, which fixes damage, colour and hit mask, and
 * starts the tweens. Update casts ahead each frame and either flies on or leaves the result in
 * mHitInfo for Hit, which deals the damage or paints, raises onTookEffect and finishes in End. The
 * speed, the effects and the damage range are read only in flight or at the hit, so a gun may set
 * them after Shoot, but scaleRotateAnimated has to be set before it.
 */
#include "combat/Bullet.h"

#include <algorithm>
#include <array>

#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

using engine::Vector3;

namespace {

// Splat size per unit of damage range, with ranges below 1 counted as 1: a plain bullet paints at
// 0.15, one with range 4 at 0.6.
constexpr float kSplatSize = 0.15f;
constexpr float kTrailLinger = 3;
// Enough for a blast among a crowd; the nearest are kept beyond it.
std::array<engine::Collider*, 128> sAround;
// A shot past the bound is skipped: the guns fire again, and the level
// plays on the same without it.
engine::LiveBound sAlive("bullets", Bullet::kMostAlive, "further shots are skipped until some end");

}  // namespace

bool Bullet::sStillReported = false;
engine::Event<Bullet*> Bullet::onTookEffect;
// Registered as a side effect of initialising this constant. The reset drops the subscribers and
// lets the warning about speed be logged again.
const bool Bullet::kResetRegistered = engine::Engine::AddProcessReset([] {
  sStillReported = false;
  onTookEffect.Clear();
});

Bullet* Bullet::Create() { return Create(kDefaultPath); }

Bullet* Bullet::Create(const std::string& bulletResPath) {
  // Taken before the copy is made, so a shot past the bound costs no instantiation. It stays a
  // local until the copy proves usable and then moves into the bullet, whose life it shares.
  engine::LiveBound::Slot slot = sAlive.Take();
  if (!slot) return nullptr;
  engine::GameObject* made = TovUtils::Instantiate(bulletResPath);
  if (!made) return nullptr;
  Bullet* bullet = made->GetComponent<Bullet>();
  if (!bullet) {
    engine::Log::Error("'{}' carries no bullet", bulletResPath);
    // The copy is already in the scene, so it has to be removed before giving up on it.
    engine::Destroy(made);
    return nullptr;
  }
  bullet->mAlive = std::move(slot);
  return bullet;
}

int32_t Bullet::HitMask(int attackerLayer) {
  // For layer 3 the first term is ~8, every bit but bit 3; the second then clears the bombs' bits.
  return ~(1 << attackerLayer) & ~GameManager::LayerMask_Bomb;
}

int32_t Bullet::HeroHitMask() { return HitMask(GameManager::Layer_Player); }

bool Bullet::Meets(const engine::Collider& body, int32_t mask) {
  return body.isActiveAndEnabled() && !body.isTrigger() &&
         ((static_cast<uint32_t>(mask) >> body.gameObject()->layer()) & 1u);
}

bool Bullet::MeetsAny(const engine::GameObject& object, int32_t mask) {
  const std::vector<engine::Collider*> bodies = object.GetComponentsInChildren<engine::Collider>();
  return std::any_of(bodies.begin(), bodies.end(), [mask](const engine::Collider* body) { return Meets(*body, mask); });
}

void Bullet::Init(int32_t atk, const engine::Color& color, Entity* attacker) {
  mAtk = atk;
  mColor = color;
  mAttacker = attacker;
  // Worked out once: a later SetAttacker changes the attacker but leaves this mask as it is.
  mHitLayerMask = attacker ? HitMask(attacker->gameObject()->layer()) : ~GameManager::LayerMask_Bomb;
  // Only the mesh gets the brightened colour; mColor stays as given for the paint and the effects.
  if (auto* renderer = GetComponentInChildren<engine::MeshRenderer>(true))
    if (engine::Material* material = renderer->material()) material->SetColor("_Color", color * 1.5f);
}

void Bullet::Pulse() {
  // Swings without end between the scale the caller has just set and 2 on every axis, until End
  // kills it. The random length and delay keep bullets fired together from pulsing in step.
  engine::TransformTweens::Scale(transform(), Vector3(2), 0.1f + engine::Random::Range(0.0f, 0.1f))
      ->SetEase(engine::Ease::InOutSine)
      ->SetLoops(-1, engine::LoopType::Yoyo)
      ->SetDelay(0.05f + engine::Random::Range(0.0f, 0.1f));
}

void Bullet::Shoot(const Vector3& origin, const Vector3& direction, int32_t atk, const engine::Color& color,
                   Entity* attacker, const std::string& flyEffect, float directionOffsetScale) {
  Init(atk, color, attacker);
  engine::Transform* t = transform();
  t->SetRotation(engine::LookRotationOr(direction, engine::kUp, t->rotation()));
  // For a direction of length 1 the offset is in units: a scale of 1 starts the bullet one unit
  // ahead of the origin.
  t->SetPosition(origin + direction * directionOffsetScale);
  if (scaleRotateAnimated) {
    t->SetLocalScale({1, 1, 16});
    Pulse();
    // Each loop adds a further full turn to the last, so the spin never jumps back; one turn takes
    // 0.5 to 1 second.
    engine::TransformTweens::LocalRotate(t, {0, 0, 360}, 0.5f + engine::Random::Range(0.0f, 0.5f),
                                         engine::RotateMode::FastBeyond360)
        ->SetRelative()
        ->SetEase(engine::Ease::Linear)
        ->SetLoops(-1, engine::LoopType::Incremental);
  } else {
    const float roll = static_cast<float>(engine::Random::Range(-30, 30));
    engine::TransformTweens::LocalRotate(t, {0, 0, roll}, 1, engine::RotateMode::FastBeyond360)->SetRelative();
  }
  if (!flyEffect.empty())
    if (engine::Transform* trail = GameManager::PlayQEXEffect(flyEffect, color, t, 0))
      mFlyEffect = trail->GetComponentInChildren<engine::ParticleSystem>();
}

void Bullet::ShootByPhysics(const Vector3& origin, const Vector3& velocity, int32_t atk, const engine::Color& color,
                            Entity* attacker) {
  Init(atk, color, attacker);
  engine::Transform* t = transform();
  t->SetPosition(origin);
  t->SetRotation(engine::LookRotationOr(velocity, engine::kUp, t->rotation()));
  engine::Rigidbody* body = gameObject()->AddComponent<engine::Rigidbody>();
  body->SetVelocity(velocity);
  // From here on Update takes the bullet for a ballistic one: the body moves it and speed is no
  // longer used.
  mRigidbody = body;
  t->SetLocalScale({1, 1, 8});
  Pulse();
}

void Bullet::Update() {
  engine::Transform* t = transform();
  const float dt = engine::Time::deltaTime();
  float step = speed * dt;
  // In straight flight the ray is exactly as long as the move, so the rays of successive frames
  // join without a gap.
  float reach = step;
  if (engine::Rigidbody* body = mRigidbody.Get()) {
    const Vector3 v = body->velocity();
    // At 20 units per second, with a frame of 1/60 s and a physics step of 0.02 s, step is 0.33
    // and the ray below reaches 0.73. Only step counts towards the range.
    step = glm::length(v * dt);
    // The body moves in physics steps, up to one more than fit in a frame;
    // a ray only as long as a frame's flight would leave gaps between them.
    reach = glm::length(v) * (dt + engine::Time::fixedDeltaTime());
    // Has to come before the ray, which is cast along the forward axis.
    t->SetRotation(engine::LookRotationOr(v, engine::kUp, t->rotation()));
  } else if (!(speed > 0)) {
    // It would hang in the air for ever.
    if (!sStillReported) engine::Log::Warning("a bullet without speed ends where it was fired");
    sStillReported = true;
    End();
    return;
  }

  if (engine::Physics::Raycast(engine::Ray(t->position(), t->forward()), mHitInfo, reach, mHitLayerMask)) {
    Hit();
    return;
  }
  // A body is moved by the physics; moving the transform here as well would count the flight
  // twice.
  if (!mRigidbody) t->SetPosition(t->position() + t->forward() * step);
  mMoveDistance += step;
  // Checked after the ray and the move, so the last frame may go a little past the range. At speed
  // 100 that is after half a second.
  if (mMoveDistance > kRange) End();
}

void Bullet::Hit() {
  const engine::RaycastHit hit = mHitInfo;
  // Held as a reference because BeAttack may destroy the entity; it is tested again before the hit
  // effect is played.
  const engine::Ref<Entity> entity = hit.collider->GetComponentInParent<Entity>();
  const char* soundKey = "1025";
  bool struck = false, painted = false;
  if (Entity* e = entity.Get()) {
    e->BeAttack(mAtk);
    struck = true;
    if (entity) entity->PlayBulletHitEffect(hit);
  } else {
    painted = SplatManager::instance().Draw(hit, mColor, std::max(damageRange, 1.0f) * kSplatSize, true);
    if (engine::Transform* effect = GameManager::PlayQEXEffect(hitFloorEffect, mColor, nullptr, 1)) {
      effect->SetPosition(hit.point);
      effect->SetRotation(engine::LookRotationOr(hit.normal, engine::kUp, effect->rotation()));
    }
    soundKey = "1026";
  }
  if (needHitSoundEffect) GameManager::PlayEffect3D(soundKey, hit.point);
  if (!bombEffect.empty())
    if (engine::Transform* blast = GameManager::PlayQEXEffect(bombEffect, mColor, nullptr, 5)) {
      blast->SetPosition(hit.point);
      blast->SetLocalScale(Vector3(std::max(damageRange, 1.0f)));
    }
  // The entity hit directly is passed along so that it does not take the damage a second time.
  if (damageRange > 0 && DamageAround(entity.Get()) > 0) struck = true;
  const bool harmed = struck && mAtk > 0;
  // Raised before End, while the bullet and its mHitInfo are still there for the subscribers to
  // read.
  if ((harmed || painted) && !onTookEffect.empty()) onTookEffect.Raise(this);
  End();
}

int Bullet::DamageAround(const Entity* hitDirectly) {
  // Uses the bullet's own mask, so the blast spares the attacker's layer as the ray does.
  const int count = engine::Physics::OverlapSphereNonAlloc(mHitInfo.point, damageRange, sAround, mHitLayerMask);
  // Held as references: a hit may destroy what the sphere found.
  std::array<engine::Ref<Entity>, sAround.size()> victims;
  for (int i = 0; i < count; ++i) victims[i] = sAround[i]->GetComponent<Entity>();
  int reached = 0;
  for (int i = 0; i < count; ++i)
    if (Entity* e = victims[i].Get(); e && e != hitDirectly) {
      e->BeAttack(mAtk);
      ++reached;
    }
  return reached;
}

void Bullet::End() {
  // The pulse and the spin loop for ever, so they must be stopped before their transform goes.
  engine::Tweens::Kill(transform());
  if (engine::ParticleSystem* trail = mFlyEffect.Get()) {
    trail->Stop();
    // Detached before the bullet is destroyed, or the trail would go with it; the particles
    // already out then get three seconds to fade.
    trail->transform()->SetParent(nullptr, true);
    engine::Destroy(trail->gameObject(), kTrailLinger);
  }
  engine::Destroy(gameObject());
}

ENGINE_REGISTER_CLASS(Bullet, engine::Behaviour) {
  // A bullet without speed would end where it was fired.
  c.Field("speed", &Bullet::speed, {1, 1000, 100});
  c.Field("hitFloorEffect", &Bullet::hitFloorEffect);
  c.Field("bombEffect", &Bullet::bombEffect);
  c.Field("needHitSoundEffect", &Bullet::needHitSoundEffect);
  c.Field("damageRange", &Bullet::damageRange, {0, 50, 0});
  c.Field("scaleRotateAnimated", &Bullet::scaleRotateAnimated);
}
