// A level whose map, stage, hero or weapon could not be made is not offered
// to the player: it is passed over as a win would pass it, so a broken level
// never holds the player for ever (nor pays for failing it).
#include "combat/Follower.h"
#include "combat/Player.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/GameScene.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"

namespace {

// Levels passed over since the last one that could be built.
int32_t sSkippedInARow = 0;
// Not the level's fault: every level would lack it.
constexpr const char* kNoWeapon = "no weapon is in play";
const bool kResetRegistered = engine::Engine::AddProcessReset([] { sSkippedInARow = 0; });

}  // namespace

void GameScene::CheckBuilt() {
  const BehaviorWorkflow::Runtime* runtime = BehaviorWorkflow::Runtime::instance();
  if (!GameManager::playingPrimaryWeapon || !mFollower || !mFollower->template_())
    mUnbuiltReason = kNoWeapon;
  else if (!mLevelTemplate)
    mUnbuiltReason = "it has no level row";
  else if (!runtime || !runtime->mainTrigger())
    mUnbuiltReason = "its map holds no stage to start";
  else if (!mPlayer)
    mUnbuiltReason = "no hero could be made";
  else
    sSkippedInARow = 0;
}

void GameScene::SkipUnbuiltLevel() {
  LevelManager& levels = LevelManager::instance();
  const int32_t number = levels.levelIndex() + 1;
  const std::string map = mLevelTemplate ? mLevelTemplate->mapResPath : std::string();
  // With every distinct level failed in turn, or a fault no level is
  // without, skipping on would never end.
  const size_t distinct = levels.levels().size() + levels.loopLevels().size();
  if (mUnbuiltReason == kNoWeapon || static_cast<size_t>(sSkippedInARow) >= distinct) {
    engine::Log::Error("level {} (map '{}') cannot be built: {}; no level can be built, so none starts", number,
                       map, mUnbuiltReason);
    return;
  }
  ++sSkippedInARow;
  engine::Log::Error("level {} (map '{}') cannot be built: {}; skipped to level {}", number, map, mUnbuiltReason,
                     number + 1);
  levels.CompleteGame();
  LoadingScene::GotoScene("GameScene", "LoadingScene");
}
