/*
 * Waits in idle until its attack time, warns with a sight line and then fires one bullet from its
 * muzzle. Init gathers the head aim, the line and the muzzle light, and each later step skips
 * whichever of them is absent. Idle drives the warning and the change to attack; leaving idle
 * takes the line away, so it is not left showing during the shot.
 */
#include "combat/MonsterSniper.h"

#include "combat/Bullet.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

namespace {

// The sight line shows this long before a shot.
constexpr float kWarning = 3;
// Aimed at the hero's chest, not its feet.
const Vector3 kChest(0, 0.5f, 0);

}  // namespace

void MonsterSniper::Init(RowRef<MonsterTemplate> t) {
  Monster::Init(std::move(t));
  if (auto* look = GetComponentInChildren<engine::LookAtIK>(true)) {
    look->weight = 1;
    mLookAtIK = look;
  }
  UpdateLookAtPlayer(true);
  if (engine::GameObject* line = TovUtils::Instantiate(kSightLinePath, transform()))
    mSightLine = line->GetComponent<engine::LineRenderer>();
  if (engine::GameObject* muzzle = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), "muzzle")) {
    mMuzzle = muzzle->transform();
    if (engine::Transform* light = GameManager::PlayQEXEffect("sniper_light", muzzle->transform()->parent(), 0)) {
      mEffect = light->gameObject();
      light->gameObject()->SetActive(false);
    }
  }
}

// A sniper stands: no walk, tilt or animator feed, only its states and its aim.
void MonsterSniper::Update() {
  liteFSM().Update(engine::Time::deltaTime());
  const Player* hero = Player::active();
  if (!hero) return;
  UpdateLookAtPlayer(false);
  if (engine::LookAtIK* look = mLookAtIK.Get()) look->targetPosition = hero->transform()->position() + kChest;
}

// With mNextAttackTime at 10, nothing shows at 6 (4 s to go), the line shows at 7.5 (2.5 s to go)
// and the attack starts once the time passes 10. A hero out of reach hides the line but leaves the
// attack time alone, so a sniper whose time has passed fires as soon as the hero is back in reach.
void MonsterSniper::OnIdleUpdate() {
  if (!CanAttackPlayer()) {
    HideSightLine();
    return;
  }
  const float now = engine::Time::time();
  if (now > mNextAttackTime)
    liteFSM().SetNextState("attack");
  else if (mNextAttackTime - now < kWarning)
    ShowSightLine();
}

void MonsterSniper::OnIdleExit() { HideSightLine(); }

void MonsterSniper::OnAttackEnter() {
  Monster::OnAttackEnter();
  const Player* hero = Player::active();
  engine::Transform* muzzle = mMuzzle.Get();
  if (!hero || !muzzle) return;
  const Vector3 from = muzzle->position();
  GameManager::PlayEffect3D("1016", from);
  Bullet* bullet = Bullet::Create();
  if (!bullet) return;
  const Vector3 toHero = hero->transform()->position() + kChest - from;
  const float length = glm::length(toHero);
  // A hero standing exactly on the muzzle gives a zero vector that cannot be normalised, so the
  // bullet then goes the way the muzzle points.
  const Vector3 direction = length > 0 ? toHero / length : muzzle->forward();
  bullet->Shoot(from, direction, template_()->ATK, bodyColor(), this, "", 1);
}

void MonsterSniper::ShowSightLine() {
  const Player* hero = Player::active();
  engine::Transform* muzzle = mMuzzle.Get();
  engine::LineRenderer* line = mSightLine.Get();
  if (!hero || !muzzle || !line) return;
  const Vector3 from = muzzle->position();
  Vector3 end = hero->transform()->position() + kChest;
  engine::RaycastHit hit;
  // The line stops at whatever stands between muzzle and hero; a hit on the hero's own collider
  // keeps the chest as its end. This shapes the line and does not hold back the shot.
  if (engine::Physics::Raycast(engine::Ray(from, end - from), hit) &&
      hit.collider->GetComponentInParent<Player>() != hero)
    end = hit.point;
  line->SetPositionCount(2);
  line->SetPosition(0, from);
  line->SetPosition(1, end);
  if (engine::GameObject* light = mEffect.Get()) light->SetActive(true);
}

void MonsterSniper::HideSightLine() {
  if (engine::GameObject* light = mEffect.Get()) light->SetActive(false);
  if (engine::LineRenderer* line = mSightLine.Get()) {
    // Both ends on one point leave a line of no length, so the renderer itself can stay enabled.
    line->SetPositionCount(2);
    line->SetPosition(0, Vector3(0));
    line->SetPosition(1, Vector3(0));
  }
}

ENGINE_REGISTER_CLASS(MonsterSniper, Monster) {}
