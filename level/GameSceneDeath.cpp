// Death and revive in the game scene: the level script waits while the
// revive popup is open; a revive makes a protected hero where the old one
// fell and lets the level go on, any other choice reloads the level.
#include <algorithm>
#include <limits>

#include "combat/Player.h"
#include "combat/PlayerDoll.h"
#include "combat/SecondaryWeapon.h"
#include "combat/TargetFollowing.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/TrackEvent.h"
#include "data/tables/LevelType.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Renderer.h"
#include "level/GameScene.h"
#include "level/GameSceneContinue.h"
#include "level/GameSceneLevelInformation.h"
#include "level/GameSceneSkillButton.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"
#include "shell/SampleSound2D.h"

namespace {

constexpr float kReviveProtection = 8;
// A hero that dies in the air (a spring board's jump) is made again on the
// ground below, not at the height where it fell.
constexpr float kBornPointReach = 10;

BehaviorWorkflow::Trigger* ActiveTrigger() {
  BehaviorWorkflow::Runtime* runtime = BehaviorWorkflow::Runtime::instance();
  return runtime ? runtime->active.Get() : nullptr;
}

}  // namespace

engine::Event<GameScene*> GameScene::onPlayerRevived;
const bool GameScene::kReviveResetRegistered = engine::Engine::AddProcessReset([] { onPlayerRevived.Clear(); });

void GameScene::SubscribeDeath() {
  const engine::Ref<Player> hero = mPlayer;
  if (!hero) return;
  // Once per hero, also when it comes back from the mecha; and only the
  // current hero's death counts.
  hero->onDestroy.Remove(this);
  hero->onDestroy.Add(this, [this, hero] {
    if (hero && hero.Get() == mPlayer.Get()) OnPlayerDeath();
  });
}

void GameScene::ProtectWinner() {
  mIsWon = true;
  Player* hero = mPlayer.Get();
  if (!hero) return;
  hero->LaunchProtected(std::numeric_limits<float>::max());
  // The winner cheers in full view: its protection must not blink.
  if (auto* doll = dynamic_cast<PlayerDoll*>(hero)) {
    doll->CancelInvoke("OnBodyFlash");
    for (const engine::Ref<engine::Renderer>& renderer : doll->mRenderers)
      if (renderer) renderer->SetEnabled(true);
  }
}

void GameScene::OnPlayerDeath() {
  Player* hero = mPlayer.Get();
  // Past the win no death may replace the result (the mecha takes every hit).
  if (mIsWon || !hero) return;
  UseWeaponCompleted();
  OnTouchScreenEnd();
  SampleSound2D::PlayEffect("1024");

  const engine::Vector3 deathPoint = hero->transform()->position();
  engine::NavMeshHit ground;
  const bool onMesh = engine::NavMesh::SamplePosition(deathPoint, ground, kBornPointReach, engine::NavMesh::AllAreas);
  if (engine::Transform* born = mBornPoint.Get()) {
    born->SetPosition(onMesh ? ground.position : deathPoint);
    born->SetRotation(hero->transform()->rotation());
  }
  mLastPlayerAI = hero->ai();
  mLastPlayerGuardPoint = hero->mProtectedPoint;
  if (engine::NavMeshAgent* agent = hero->agent()) mLastPlayerSpeed = agent->speed;
  // A death on the walk between stages: the new hero walks the rest of it.
  mDeathWalk.clear();
  mDeathWalkArrival = nullptr;
  const auto legs = static_cast<int32_t>(hero->mDestinations.size());
  if (hero->isMoving() && legs > 0) {
    // The way-point before the next one is the leg under way.
    const int32_t current = std::clamp(hero->mNextDestinationIndex - 1, 0, legs - 1);
    mDeathWalk.assign(hero->mDestinations.begin() + current, hero->mDestinations.end());
    mDeathWalkArrival = hero->onMoveCompleted;
  }

  if (mSecondaryWeapon) engine::Destroy(mSecondaryWeapon->gameObject());
  if (BehaviorWorkflow::Trigger* trigger = ActiveTrigger()) trigger->Pause();

  const float progress = mLevelInformation ? mLevelInformation->levelProgress() : 0;
  const int32_t levelCoins = mLevelTemplate ? mLevelTemplate->coinReward : 0;
  const int32_t coinReward = GameNumbers::TruncateToInt(static_cast<float>(levelCoins) * progress);
  GameSceneContinue* popup = GameSceneContinue::Create(
      ccPopupLayerTransform(), coinReward, [this](const std::string& choice) { Revive(choice); },
      [this, coinReward](const std::string& choice) { TrackDeath(choice, coinReward); });
  if (!popup) {
    // Without its popup the level could never go on: it starts again.
    engine::Log::Error("GameScene: the revive popup is missing; the level starts again");
    LoadingScene::GotoScene("GameScene", "LoadingScene");
  }
}

void GameScene::TrackDeath(const std::string& choice, int32_t coinReward) {
  GameManager::TrackEndPlay(GameManager::EndPlayType::fail, engine::Time::time() - mPlayTimeRecord, mDefeatPlayerCount,
                            mLevelInformation ? mLevelInformation->levelProgress() : 0, "ai", mContinueTimes, choice, 0,
                            0, coinReward, SkillCastTimes());
}

void GameScene::Revive(const std::string& choice) {
  CreatePlayer(mBornPoint.Get(), true);
  Player* hero = Player::active();
  if (!hero) {
    engine::Log::Error("GameScene: no hero could be made again; the level starts again");
    LoadingScene::GotoScene("GameScene", "LoadingScene");
    return;
  }
  hero->LaunchProtected(kReviveProtection);
  if (engine::NavMeshAgent* agent = hero->agent()) agent->speed = mLastPlayerSpeed;
  // The new hero holds the spot the fallen one held, not the one it fell on,
  // which a chase may have led it far from: from there the stage's targets
  // can be out of the view's reach.
  if (mLastPlayerAI) hero->StartAI(mLastPlayerGuardPoint);
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  if (rig && !rig->target) rig->target = hero->transform();
  GameManager::PlayQEXEffect("player_resurgence", hero->transform(), 5);

  if (!mDeathWalk.empty()) hero->SetDestination(mDeathWalk, std::move(mDeathWalkArrival));
  mDeathWalk.clear();
  mDeathWalkArrival = nullptr;
  if (BehaviorWorkflow::Trigger* trigger = ActiveTrigger()) trigger->Resume();
  SampleSound2D::PlayEffect("1023");

  ++mContinueTimes;
  if (mSkillButton) mSkillButton->AddEnergy(GameSceneSkillButton::maxEnergy);
  GameManager::Track(TrackEventName(TrackEvent::gt_revive), AnalyticsParams{{"play_type", EnumName(mLevelTemplate ? mLevelTemplate->levelType
                                                                                        : LevelType::normal)},
                                                  {"method", choice}});
  if (!onPlayerRevived.empty()) onPlayerRevived.Raise(this);
}
