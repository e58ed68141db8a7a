/*
 * Fires volleys of physics-driven bullets for a while after being hit. Awake finds the muzzles and
 * scales the damage, BeAttack opens the spray and schedules both the volleys and their end, and
 * OnAttackOver closes it. While it is open, further hits only postpone the end and do not count
 * for combos.
 */
#include "combat/InteractiveSpray.h"

#include "combat/Bullet.h"
#include "data/GameManager.h"
#include "engine/anim/Animator.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "shell/TovUtils.h"

namespace {

constexpr float kFirstTick = 0.3f;
constexpr float kCloseFade = 0.3f;
constexpr const char* kMuzzleNames[] = {"muzzle01", "muzzle02", "muzzle03"};

}  // namespace

void InteractiveSpray::Awake() {
  InteractiveObject::Awake();
  // Its own bullets skip their attacker's layer; the hit collider stays on a child.
  gameObject()->SetLayer(GameManager::Layer_Player);
  // The index pairs each name with its slot, so kMuzzleNames and mMuzzles must keep the same
  // length.
  for (size_t i = 0; i < mMuzzles.size(); ++i) {
    if (engine::GameObject* muzzle = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), kMuzzleNames[i]))
      mMuzzles[i] = muzzle->transform();
    else
      engine::Log::Warning("spray '{}' has no '{}'; it fires without it", name(), kMuzzleNames[i]);
  }
  // Scaled in place, once; volleys pass atk on as it is. Scaling again per volley would compound,
  // a factor of 2 turning 100 into 200 and then 400.
  atk = LevelScaledDamage(atk);
}

void InteractiveSpray::BeAttack(int32_t ATK) {
  InteractiveObject::BeAttack(ATK);
  // Moves the end to `duration` after this hit; left in place, the earlier call would close the
  // spray too soon.
  CancelInvoke("OnAttackOver");
  Invoke("OnAttackOver", duration, [this] { OnAttackOver(); });
  if (mIsAttacking) return;
  mIsAttacking = true;
  if (auto* animator = GetComponent<engine::Animator>()) animator->Play("open");
  // A period of 0 or less would fire without end in one frame.
  if (interval > 0) InvokeRepeating("OnTickAttacking", kFirstTick, interval, [this] { OnTickAttacking(); });
}

void InteractiveSpray::OnTickAttacking() {
  for (const engine::Ref<engine::Transform>& ref : mMuzzles) {
    engine::Transform* muzzle = ref.Get();
    if (!muzzle) continue;
    Bullet* bullet = Bullet::Create();
    // With no bullet to be had, the remaining muzzles are skipped for this volley, and the next
    // tick tries again.
    if (!bullet) break;
    bullet->needHitSoundEffect = false;
    // Drawn anew for each bullet, so the bullets of one volley land at different distances.
    const float launch = engine::Random::Range(minSpeed, maxSpeed);
    bullet->ShootByPhysics(muzzle->position(), muzzle->forward() * launch, atk, mainColor(), this);
  }
}

void InteractiveSpray::OnAttackOver() {
  mIsAttacking = false;
  // The volleys repeat until cancelled, so without this they would go on after the spray has
  // closed.
  CancelInvoke("OnTickAttacking");
  if (auto* animator = GetComponent<engine::Animator>()) animator->CrossFade("close", kCloseFade);
}

ENGINE_REGISTER_CLASS(InteractiveSpray, InteractiveObject) {
  c.Field("duration", &InteractiveSpray::duration, {0, 3600, 10});
  c.Field("atk", &InteractiveSpray::atk, {0, 100000, 100});
  // Three bullets a volley.
  c.Field("interval", &InteractiveSpray::interval, {0.05f, 60, 0.3f});
  c.Field("minSpeed", &InteractiveSpray::minSpeed, {0, 50, 2});
  c.Field("maxSpeed", &InteractiveSpray::maxSpeed, {0, 50, 8});
  c.Method("OnTickAttacking", &InteractiveSpray::OnTickAttacking);
  c.Method("OnAttackOver", &InteractiveSpray::OnAttackOver);
}
