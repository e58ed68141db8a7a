/*
 * Drives the turret stage as a state machine: OnUpdate takes it from wait through an optional walk
 * to the upgrade offer, and the panel's answer, not the update, moves it on to enter. Sit then
 * seats the hero, and enterOver holds the node until the sub-nodes of onEnterBattery are done.
 * OnExit undoes the seating and restores the camera smoothness saved in OnEnter. Without a turret
 * the node completes at once; without an active hero it waits.
 */
#include "level/workflow/Battery.h"

#include "combat/Player.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "level/workflow/CameraRig.h"
#include "level/workflow/HeroLanding.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shop/BatteryUpgradePanel.h"

namespace BehaviorWorkflow {

namespace {
// Wider than kArrival: a waiting hero at 1.4 goes straight to the offer, while one already walking
// at 1.4 goes on until it is below 1.25.
constexpr float kWalkFrom = 1.5f;  // a hero nearer than this sits down without walking
constexpr float kArrival = 1.25f;
constexpr float kSeatEffectLife = 2;  // s
constexpr float kSeatedSmoothness = 32;
constexpr const char* kHitFloor = "OnDelayHitFloor";
constexpr float kHitFloorDelay = 0.2f;  // s from leaving the seat to touching the floor

float DistanceTo(const Player* hero, const InteractiveBattery* turret) {
  return glm::distance(hero->transform()->position(), turret->transform()->position());
}

void PlaySeatEffect(const char* name, const engine::Vector3& at) {
  if (engine::Transform* effect = GameManager::PlayQEXEffect(name, nullptr, kSeatEffectLife)) effect->SetPosition(at);
}
}  // namespace

void Battery::OnSetup() {
  if (target) target->Init(hasEnemy);
}

void Battery::OnEnter() {
  mTargetFollowing = CameraRig();
  // Saved on entry and not in Sit, which runs again after a resume and would then save the seated
  // 32.
  if (mTargetFollowing) mLastCameraSmoothness = mTargetFollowing->smoothness;
  if (!target) engine::Log::Error("Battery '{}' has no turret", gameObject()->name());
}

bool Battery::OnUpdate(float) {
  if (!target) return true;
  Player* hero = Player::active();
  if (!hero) return false;
  switch (mCurrentState) {
    case State::wait:
      if (!target->playerCanSit()) return false;
      hero->StopAI(false);
      if (mTargetFollowing) mTargetFollowing->target = hero->transform();
      if (DistanceTo(hero, target) > kWalkFrom) {
        // This step can run again after a resume; State2Enter takes only a ready node, so the
        // authored stage starts at most once.
        if (onMoveToBattery) State2Enter(onMoveToBattery);
        hero->SetDestination(target->transform()->position(), nullptr);
        mCurrentState = State::moving;
      } else {
        mCurrentState = State::upgrade;
      }
      return false;
    case State::moving:
      if (DistanceTo(hero, target) < kArrival) mCurrentState = State::upgrade;
      return false;
    case State::upgrade: {
      hero->StopMove();
      // Set before Create, so that an answer given inside that call is not overwritten; the Ref
      // lets a late answer find the node gone.
      mCurrentState = State::upgradeWaiting;
      const engine::Ref<Battery> self(this);
      BatteryUpgradePanel::Create([self](bool upgraded) {
        if (self) self->OnUpgrade(upgraded);
      });
      return false;
    }
    case State::upgradeWaiting:
      return false;
    case State::enter:
      Sit();
      return TurretStageOver();
    case State::enterOver:
      return TurretStageOver();
  }
  return false;
}

void Battery::Sit() {
  Player* hero = Player::active();
  hero->StopMove();
  PlaySeatEffect("battery_in", hero->transform()->position());
  hero->EnterBattery(target);
  SampleSound2D::PlayEffect("1039");
  PlaySeatEffect("battery_out", hero->transform()->position());
  if (mTargetFollowing) {
    mTargetFollowing->SetSmoothness(kSeatedSmoothness);
    mTargetFollowing->target = target->vertical();
  }
  // A revived hero is seated again; the turret stage already runs and is not entered twice.
  if (onEnterBattery) State2Enter(onEnterBattery);
  mCurrentState = State::enterOver;
}

bool Battery::TurretStageOver() const { return !onEnterBattery || onEnterBattery->IsAllChildrenCompleted(); }

void Battery::OnUpgrade(bool upgraded) {
  if (upgraded && target) {
    engine::GameObject* made = TovUtils::Instantiate(upgradedBatteryResPath, target->transform());
    InteractiveBattery* better = made ? made->GetComponent<InteractiveBattery>() : nullptr;
    if (better) {
      // Moved under the node before the old turret is switched off, so it does not depend on that
      // object staying active.
      made->transform()->SetParent(transform(), true);
      better->Init(false);
      target->gameObject()->SetActive(false);
      target = better;
    } else {
      engine::Log::Error("Battery '{}': no turret at '{}'", gameObject()->name(), upgradedBatteryResPath);
      if (made) engine::Destroy(made);
    }
  }
  // Reached on a refusal and a failed load too: the hero then sits in the turret it came to.
  mCurrentState = State::enter;
}

void Battery::OnResume() {
  // Walk and seating each step back one state, so the revived hero is sent or seated again; an
  // open offer keeps its state and still takes its answer.
  if (mCurrentState == State::moving) mCurrentState = State::wait;
  if (mCurrentState == State::enterOver) mCurrentState = State::enter;
}

void Battery::OnExit() {
  // Sub-nodes enter first, even without a turret, so the level goes on.
  Dependency::OnExit();
  if (!target) return;
  if (Player* hero = Player::active()) {
    hero->LeaveBattery();
    hero->StartAI();
    PlaySeatEffect("battery_out", hero->transform()->position());
  }
  if (mTargetFollowing) {
    mTargetFollowing->SetSmoothness(mLastCameraSmoothness);
    mTargetFollowing->target = target->transform();
  }
  target->gameObject()->SetActive(false);
  Invoke(kHitFloor, kHitFloorDelay, [this] { OnDelayHitFloor(); });
}

void Battery::OnDelayHitFloor() { PlayHeroLanding(Player::active()); }

ENGINE_REGISTER_CLASS_AS(Battery, Dependency, "BehaviorWorkflow.Battery", BehaviorWorkflow_Battery) {
  c.Field("target", &Battery::target);
  c.Field("hasEnemy", &Battery::hasEnemy);
  c.Field("onMoveToBattery", &Battery::onMoveToBattery);
  c.Field("onEnterBattery", &Battery::onEnterBattery);
  c.Field("upgradedBatteryResPath", &Battery::upgradedBatteryResPath);
}

}  // namespace BehaviorWorkflow
