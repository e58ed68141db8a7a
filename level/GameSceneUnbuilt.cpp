// A level whose map, stage, hero or weapon could not be made is not offered
// to the player: it is passed over as a win would pass it, so a broken level
// never holds the player for ever (nor pays for failing it). The level
// passed over to is stored only once it is built: when no level of the data
// can be built, the player keeps the level reached, and the home screen
// says that the levels cannot be played.
#include "combat/Follower.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/GameScene.h"
#include "level/GameSceneLevelInformation.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"

namespace {

// Not the level's fault: every level would lack it.
constexpr const char* kNoWeapon = "no weapon is in play";

const bool kPassedOverResetRegistered = engine::Engine::AddProcessReset([] { GameScene::onLevelPassedOver.Clear(); });

}  // namespace

engine::Event<GameScene*, int32_t> GameScene::onLevelPassedOver;

void GameScene::CheckBuilt() {
  const BehaviorWorkflow::Runtime* runtime = BehaviorWorkflow::Runtime::instance();
  if (!GameManager::playingPrimaryWeapon || !mFollower || !mFollower->template_())
    mUnbuiltReason = kNoWeapon;
  else if (!mLevelTemplate)
    mUnbuiltReason = "it has no level row";
  else if (!mMapRefusal.empty())
    mUnbuiltReason = mMapRefusal;
  else if (!runtime || !runtime->mainTrigger())
    mUnbuiltReason = "its map holds no stage to start";
  else if (!mPlayer)
    mUnbuiltReason = "no hero could be made";
  else
    LevelManager::instance().KeepPassedOver();
}

void GameScene::SkipUnbuiltLevel() {
  LevelManager& levels = LevelManager::instance();
  const int32_t number = levels.levelIndex() + 1;
  const std::string map = mLevelTemplate ? mLevelTemplate->mapResPath : std::string();
  if (levels.noLevelBuilds()) {
    ShowNoLevelBuilds();
    return;
  }
  // With every distinct level failed in turn, or a fault no level is
  // without, passing over would never end.
  const size_t distinct = levels.levels().size() + levels.loopLevels().size();
  if (mUnbuiltReason == kNoWeapon || static_cast<size_t>(levels.passedOver()) >= distinct || !levels.PassOver()) {
    engine::Log::Error("level {} (map '{}') cannot be built: {}; no level can be built, so none starts", number,
                       map, mUnbuiltReason);
    const bool moved = levels.passedOver() != 0;
    levels.GiveUpPassingOver();
    // The home screen of the level reached, not of the last one tried.
    if (moved) LoadingScene::GotoScene("GameScene", "LoadingScene");
    else ShowNoLevelBuilds();
    return;
  }
  engine::Log::Error("level {} (map '{}') cannot be built: {}; skipped to level {}", number, map, mUnbuiltReason,
                     number + 1);
  onLevelPassedOver.Raise(this, number);
  LoadingScene::GotoScene("GameScene", "LoadingScene");
}

void GameScene::ShowNoLevelBuilds() {
  cctaptostart()->SetActive(false);
  if (mLevelInformation) mLevelInformation->ShowNoLevelBuilds();
}
