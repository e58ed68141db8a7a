/*
 * Runs the hero on foot. Init equips it, and from then on Update reads the agent's velocity each
 * frame to decide whether the brush paints and its particles play. A hit goes from BeAttack
 * through the hp either to Destroy or on into a spell of protection, held in mIsProteced and ended
 * by a timer. The brush, mount, particles and renderers are kept as references that may be none,
 * so they are tested before use. Clear ends only the component: the model lives on as the mecha's
 * pilot.
 */
#include "combat/PlayerDoll.h"

#include <algorithm>

#include "combat/PlayerLifebar.h"
#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"

using engine::Vector3;

namespace {

constexpr const char* kFloorSplat = "Entities/Brush/splat01";
constexpr const char* kTrailSplat = "Entities/Brush/splat02";
constexpr const char* kStopProtected = "OnStopProtected";
constexpr const char* kBodyFlash = "OnBodyFlash";
constexpr int kHitLayer = 1;
// The reaction fades out in half a second.
constexpr float kHitFadeRate = 2;
// About 0.32 units a second: slower than that the brush leaves no trail.
constexpr float kTrailMinSqrSpeed = 0.1f;
constexpr float kTrailSize = 0.05f;
constexpr float kTrailReach = 1;
constexpr float kFlashPeriod = 0.1f;
constexpr float kHitProtection = 1;
constexpr float kDeathSplatSize = 0.15f;
const Vector3 kLifebarOffset(0, 1.3f, 0);

}  // namespace

PlayerDoll* PlayerDoll::Create(engine::Transform* parent, const engine::Color& color, int32_t hp, int32_t atk,
                               float pursueRange) {
  return Player::Create<PlayerDoll>(kPath, parent, color, hp, atk, pursueRange);
}

void PlayerDoll::Init() {
  Player::Init();
  // A model without the mount still gets its brush, hung on the hero's own transform.
  engine::GameObject* mount = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "WeaponMountPoint");
  mWeaponMountPoint = mount ? mount->transform() : nullptr;
  if (engine::GameObject* brush = TovUtils::Instantiate(kWeaponPath, mount ? mount->transform() : transform())) {
    mWeapon = brush->transform();
    if (engine::Transform* effect = GameManager::PlayQEXEffect("splash_brush", color(), brush->transform(), 0)) {
      if (engine::ParticleSystem* particles = effect->gameObject()->GetComponentInChildren<engine::ParticleSystem>(true)) {
        // Stopped at once, so that Update alone decides when the particles play.
        particles->Stop();
        mMoveEffect = particles;
      }
    }
  }
  // Gathered after the brush is attached, so the brush blinks along with the body. The list is
  // emptied first because a renderer held twice would be toggled twice per flash and never seem to
  // blink.
  mRenderers.clear();
  for (engine::Renderer* renderer : gameObject()->GetComponentsInChildren<engine::Renderer>(true))
    mRenderers.emplace_back(renderer);
}

void PlayerDoll::Play() {
  if (engine::Animator* anim = animator()) anim->Play("idle");
  // A second Play would otherwise leave two bars over the hero. The new one takes the hp held now
  // as its full length.
  if (Lifebar* old = lifebar()) engine::Destroy(old->gameObject());
  SetLifebar(PlayerLifebar::Create(transform(), kLifebarOffset, hp()));
}

void PlayerDoll::Update() {
  Player::Update();
  const engine::NavMeshAgent* a = agent();
  const Vector3 velocity = a ? a->velocity() : Vector3(0);
  engine::ParticleSystem* effect = mMoveEffect.Get();
  // Squares are compared, which spares a root: at 0.4 units a second the value is 0.16 and the
  // brush paints, at 0.3 it is 0.09 and it does not. Without an agent the velocity is zero, so the
  // particles stop.
  if (glm::dot(velocity, velocity) > kTrailMinSqrSpeed) {
    if (const engine::Transform* brush = mWeapon.Get())
      SplatManager::instance().DrawRay(engine::Ray(brush->position(), brush->forward()), color(), kTrailSize, false,
                                       kTrailReach, kTrailSplat);
    if (effect && !effect->isPlaying()) effect->Play();
  } else if (effect && effect->isPlaying()) {
    effect->Stop();
  }
  // BeAttack sets the weight to 1; a quarter of a second later it is 0.5, and the clamp then holds
  // it at 0 until the next hit.
  mHitLayerWeight = engine::Clamp01(mHitLayerWeight - kHitFadeRate * engine::Time::deltaTime());
  if (engine::Animator* anim = animator()) anim->SetLayerWeight(kHitLayer, mHitLayerWeight);
}

void PlayerDoll::OnFireEvents(const std::string& /*sss*/) {
  engine::Transform* t = transform();
  // The paint lands one unit ahead whether or not the blow below finds a target.
  SplatManager::instance().Draw2Floor(t->position() + t->forward(), color(), engine::Random::Range(0.1f, 0.2f), true,
                                      kFloorSplat);
  GameManager::PlayQEXEffect("bullet_brush", color(), t, 1);
  GameManager::PlayEffect3D("1060", t->position());
  // Tested on the strike frame and not when the swing begins, since the target can move out of
  // reach in between.
  if (CanAttackTarget()) mAttackTarget->BeAttack(atk());
}

void PlayerDoll::BeAttack(int32_t ATK) {
  // A refused hit leaves no trace at all: no reaction, no loss of hp and no renewed protection.
  if (ATK <= 0 || hp() <= 0 || mIsProteced) return;
  mHitLayerWeight = 1;
  // Played on its own layer and from its start, so the clip on the base layer keeps running and a
  // new hit restarts the reaction.
  if (engine::Animator* anim = animator()) anim->Play("hit", kHitLayer, 0.0f);
  // Lowered before Entity::BeAttack, so whatever runs there already reads the new hp.
  SetHp(hp() - ATK);
  if (hp() <= 0) Destroy();
  Entity::BeAttack(ATK);
  LaunchProtected(kHitProtection);
}

void PlayerDoll::LaunchProtected(float duration) {
  mIsProteced = true;
  // The latest call alone decides when protection ends, even if that is sooner than before. An
  // older stop timer left running would cut the new protection short, and a second flash timer
  // would undo the first one's toggles.
  CancelInvoke(kStopProtected);
  CancelInvoke(kBodyFlash);
  Invoke(kStopProtected, duration, [this] { OnStopProtected(); });
  InvokeRepeating(kBodyFlash, kFlashPeriod, kFlashPeriod, [this] { OnBodyFlash(); });
}

void PlayerDoll::OnStopProtected() {
  CancelInvoke(kBodyFlash);
  mIsProteced = false;
  // Switched on outright and not toggled: after an odd number of flashes the hero is hidden at
  // this moment.
  for (const engine::Ref<engine::Renderer>& renderer : mRenderers)
    if (renderer) renderer->SetEnabled(true);
}

void PlayerDoll::OnBodyFlash() {
  for (const engine::Ref<engine::Renderer>& renderer : mRenderers)
    if (renderer) renderer->SetEnabled(!renderer->enabled());
}

void PlayerDoll::Destroy() {
  Entity::Destroy();
  const Vector3 at = transform()->position();
  GameManager::PlayEffect3D("1019", at);
  SplatManager::instance().Draw2Floor(at, color(), kDeathSplatSize, true, kFloorSplat);
  // Given no parent and placed by hand, so that it outlives the hero's object, which is destroyed
  // just below.
  if (engine::Transform* effect = GameManager::PlayQEXEffect("special_death", color(), nullptr, 2))
    effect->SetPosition(at);
  engine::Destroy(gameObject());
}

void PlayerDoll::EnterBattery(InteractiveBattery* battery) {
  if (!battery) return;
  Player::EnterBattery(battery);
  if (engine::Transform* mount = mWeaponMountPoint.Get()) mount->gameObject()->SetActive(false);
  // In the seat the hero counts as a body of radius 1; LeaveBattery puts back the 0 it has on
  // foot.
  SetBodyRadius(1);
}

void PlayerDoll::LeaveBattery() {
  Player::LeaveBattery();
  if (engine::Transform* mount = mWeaponMountPoint.Get()) mount->gameObject()->SetActive(true);
  SetBodyRadius(0);
}

void PlayerDoll::Clear() {
  // Disabled first: until the end of the frame the agent would still pull
  // the seated pilot back onto the mesh, and the collider still take hits.
  if (engine::NavMeshAgent* a = agent()) {
    a->SetEnabled(false);
    engine::Destroy(a);
  }
  if (engine::Collider* collider = GetComponent<engine::Collider>()) {
    collider->SetEnabled(false);
    engine::Destroy(collider);
  }
  if (engine::Animator* anim = animator()) {
    anim->SetBool("BatteryShooting", true);
    anim->Play("batteryattack");
  }
  if (engine::Transform* mount = mWeaponMountPoint.Get()) mount->gameObject()->SetActive(false);
  // The blinking dies with the component: the pilot must not stay hidden.
  OnStopProtected();
  // Only the component goes. The game object stays, seated in the mecha, so gameObject() must not
  // be destroyed here.
  engine::Destroy(this);
}

ENGINE_REGISTER_CLASS(PlayerDoll, Player) {}
