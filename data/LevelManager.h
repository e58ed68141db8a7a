#pragma once
// The player's progress: the 0-based index of the level to play next,
// counted over the normal levels and then on through the ring of loop
// levels without bound, the level it resolves to, and the per-index flags
// and counters. Every write is stored and saved at once, but for levels
// passed over because they cannot be built: those are stored only once a
// level past them is built, so data in which no level can be built never
// moves the stored level.
#include <memory>
#include <string>
#include <vector>

#include "data/Level.h"

class LevelManager {
 public:
  // The singleton, built on first use from the stored index and the root row's lists.
  static LevelManager& instance();

  int32_t levelIndex() const { return mLevelIndex; }
  // Stores the index (held in [0, GameNumbers::kMaxCount]) and resolves the level again.
  void SetLevelIndex(int32_t value);
  // The level of the current index; none only when the root row lists no level.
  const Level* level() const { return mLevel; }
  // Index below the normal count: that normal level; beyond: the loop
  // levels in order, again and again. Without loop levels the last normal
  // level repeats.
  void ResetLevel();
  // The level an index resolves to, by the rule above; none only when the
  // root row lists no level.
  const Level* LevelAt(int32_t index) const;
  // The level was won: on to the next index.
  void CompleteGame();
  // Back one index, not below 0.
  void JumpToPreLevel();

  // The current level cannot be built: on to the next index, in memory
  // only. False when there is no next index.
  bool PassOver();
  // Indices passed over since the stored one.
  int32_t passedOver() const { return mLevelIndex - mStoredIndex; }
  // The current level was built: the index passed over to is stored.
  void KeepPassedOver();
  // No level could be built: back to the stored index, which stays the
  // player's, and so in this run until a level is built.
  void GiveUpPassingOver();
  // Given up on in this run, until a level is built.
  bool noLevelBuilds() const { return mNoLevelBuilds; }

  // Failures at the current index.
  int32_t currentLevelfailedTimes() const;
  void SetCurrentLevelfailedTimes(int32_t value);
  // The home screen's new-weapon offer was made at the current index.
  bool hasShowUnlockWeapon() const;
  void SetHasShowUnlockWeapon(bool value);
  // The weapon recommendation was made at the current index.
  bool hasShowWeaponRecommend() const;
  void SetHasShowWeaponRecommend(bool value);

  const std::vector<std::unique_ptr<Level>>& levels() const { return mLevels; }
  const std::vector<std::unique_ptr<Level>>& loopLevels() const { return mLoopLevels; }

 private:
  void Build();
  std::string IndexKey(const char* prefix) const;

  int32_t mLevelIndex = 0;
  int32_t mStoredIndex = 0;
  bool mNoLevelBuilds = false;
  const Level* mLevel = nullptr;
  std::vector<std::unique_ptr<Level>> mLevels;
  std::vector<std::unique_ptr<Level>> mLoopLevels;
};
