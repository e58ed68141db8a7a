/*
 * Keeps the player's place in the level chain and turns it into a level. The index is read from
 * the prefs once, when the singleton is built, and each change of it is followed by ResetLevel so
 * that index and level agree. A second index remembers what is stored: PassOver moves only the
 * first, and then KeepPassedOver saves the difference or GiveUpPassingOver undoes it. Flags and
 * failure counts live in the prefs under keys that end in the current index.
 */
#include "data/LevelManager.h"

#include <algorithm>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/platform/Prefs.h"

using engine::Prefs;

namespace {

std::unique_ptr<LevelManager> sInstance;
const bool kResetRegistered = engine::Engine::AddProcessReset([] { sInstance.reset(); });

void AddLevels(const std::vector<RowRef<LevelTemplate>>& rows, std::vector<std::unique_ptr<Level>>& levels,
               bool chained) {
  for (const RowRef<LevelTemplate>& row : rows) {
    // The data test refuses these; a level without a row could not be built.
    if (!row) {
      engine::Log::Error("a level list names no level row; skipped");
      continue;
    }
    // The previous level is the last one accepted, so a skipped row leaves no gap in the chain.
    // The pointer stays valid while the vector grows, because each level has its own allocation.
    const Level* previous = chained && !levels.empty() ? levels.back().get() : nullptr;
    levels.push_back(std::make_unique<Level>(row, previous));
  }
}

}  // namespace

LevelManager& LevelManager::instance() {
  if (!sInstance) {
    // Set before Build runs, so a call to instance() from within Build would get this object and
    // not start another.
    sInstance = std::make_unique<LevelManager>();
    sInstance->Build();
  }
  return *sInstance;
}

void LevelManager::Build() {
  mLevelIndex = Prefs::GetInt("levelIndex", 0, GameNumbers::kStoredCount);
  mStoredIndex = mLevelIndex;
  if (const RowRef<MainTemplate>& config = GameManager::config()) {
    AddLevels(config->levelList, mLevels, true);
    AddLevels(config->loopLevelList, mLoopLevels, false);
  }
  ResetLevel();
}

// Brings the stored index level with the current one, so passedOver() is 0 afterwards, even when
// levels had been passed over in memory.
void LevelManager::SetLevelIndex(int32_t value) {
  mLevelIndex = GameNumbers::KeptCount(value);
  mStoredIndex = mLevelIndex;
  Prefs::SetInt("levelIndex", mLevelIndex);
  Prefs::Save();
  ResetLevel();
}

void LevelManager::ResetLevel() { mLevel = LevelAt(mLevelIndex); }

const Level* LevelManager::LevelAt(int32_t value) const {
  const size_t index = static_cast<size_t>(std::max(value, 0));
  if (index < mLevels.size()) return mLevels[index].get();
  // With 10 normal and 3 loop levels, index 14 gives (14 - 10) % 3 = 1, the second loop level.
  if (!mLoopLevels.empty()) return mLoopLevels[(index - mLevels.size()) % mLoopLevels.size()].get();
  return mLevels.empty() ? nullptr : mLevels.back().get();
}

void LevelManager::CompleteGame() {
  if (mLevelIndex < GameNumbers::kMaxCount) SetLevelIndex(mLevelIndex + 1);
}

void LevelManager::JumpToPreLevel() {
  if (mLevelIndex > 0) SetLevelIndex(mLevelIndex - 1);
}

bool LevelManager::PassOver() {
  // Stopping at the cap keeps the index within the range that SetLevelIndex can store.
  if (mLevelIndex >= GameNumbers::kMaxCount) return false;
  ++mLevelIndex;
  ResetLevel();
  return true;
}

void LevelManager::KeepPassedOver() {
  mNoLevelBuilds = false;
  // Usually nothing was passed over, and then no save is made.
  if (mLevelIndex != mStoredIndex) SetLevelIndex(mLevelIndex);
}

void LevelManager::GiveUpPassingOver() {
  mNoLevelBuilds = true;
  // The prefs need no write, since passing over never touched them.
  mLevelIndex = mStoredIndex;
  ResetLevel();
}

// At index 12 the failure count is under "failedTimes_12". The key follows the index in memory, so
// anything about the level just played must be written before the index moves on. Changing a
// prefix would lose what players have stored.
std::string LevelManager::IndexKey(const char* prefix) const { return prefix + engine::ToText(mLevelIndex); }

int32_t LevelManager::currentLevelfailedTimes() const {
  return Prefs::GetInt(IndexKey("failedTimes_"), 0, GameNumbers::kStoredCount);
}

void LevelManager::SetCurrentLevelfailedTimes(int32_t value) {
  Prefs::SetInt(IndexKey("failedTimes_"), value);
  Prefs::Save();
}

bool LevelManager::hasShowUnlockWeapon() const { return Prefs::GetFlag(IndexKey("hasShowUnlockWeapon_"), false); }

void LevelManager::SetHasShowUnlockWeapon(bool value) {
  Prefs::SetInt(IndexKey("hasShowUnlockWeapon_"), value ? 1 : 0);
  Prefs::Save();
}

bool LevelManager::hasShowWeaponRecommend() const {
  return Prefs::GetFlag(IndexKey("hasShowWeaponRecommend"), false);
}

void LevelManager::SetHasShowWeaponRecommend(bool value) {
  Prefs::SetInt(IndexKey("hasShowWeaponRecommend"), value ? 1 : 0);
  Prefs::Save();
}
