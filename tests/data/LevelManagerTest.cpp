// The level chain: normal levels in order, then the loop ring for ever.
#include <gtest/gtest.h>

#include <limits>

#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "engine/platform/Prefs.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::Prefs;

class LevelManagerTest : public EconomyFixture {
 protected:
  static std::string KeyAt(int32_t index) {
    LevelManager::instance().SetLevelIndex(index);
    const Level* level = LevelManager::instance().level();
    return level ? level->template_->key : "<none>";
  }
};

TEST_F(LevelManagerTest, TheShippedChainRunsIntoTheLoopRing) {
  GameManager::Init();
  // The shipped row holds 22 normal levels, keys 101 to 122. Index 22 is therefore the first step
  // into the ring.
  for (int32_t index = 0; index < 22; ++index) EXPECT_EQ(KeyAt(index), std::to_string(101 + index)) << index;
  const char* loop[] = {"201", "202", "201", "202"};
  for (int32_t index = 22; index < 26; ++index) EXPECT_EQ(KeyAt(index), loop[index - 22]) << index;
  // 1000001 - 22 = 999979 steps into a ring of two; the remainder is 1, so the second loop level
  // comes up.
  EXPECT_EQ(KeyAt(1000001), "202");
}

TEST_F(LevelManagerTest, ThreeNormalAndTwoLoopLevels) {
  // The row is edited before Init because Init builds the chain from it.
  EditMainRow({{kLevels, "101,102,103"}, {kLoopLevels, "201,202"}});
  GameManager::Init();
  // Past the three normal levels the ring position is (index - 3) modulo 2: index 5 gives 0 and so
  // 201, index 10 gives 1 and so 202.
  const struct {
    int32_t index;
    const char* key;
  } cases[] = {{0, "101"}, {1, "102"}, {2, "103"}, {3, "201"}, {4, "202"}, {5, "201"}, {10, "202"}};
  for (const auto& c : cases) EXPECT_EQ(KeyAt(c.index), c.key) << c.index;

  LevelManager& levels = LevelManager::instance();
  levels.SetLevelIndex(3);
  // Going back works across the border from the ring to the normal levels, and at index 0 it stays
  // put.
  levels.JumpToPreLevel();
  EXPECT_EQ(levels.levelIndex(), 2);
  EXPECT_EQ(levels.level()->template_->key, "103");
  levels.SetLevelIndex(0);
  levels.JumpToPreLevel();
  EXPECT_EQ(levels.levelIndex(), 0);
  // The fallback of -1 shows that the 0 was really written.
  EXPECT_EQ(Prefs::store()->GetInt("levelIndex", -1), 0);
}

TEST_F(LevelManagerTest, OnlyNormalLevelsAfterTheFirstHaveALastLevel) {
  EditMainRow({{kLevels, "101,102,103,104,105,106"}, {kLoopLevels, "201,202"}});
  GameManager::Init();
  LevelManager& levels = LevelManager::instance();
  EXPECT_EQ(levels.level()->last, nullptr);
  for (int32_t index = 1; index < 6; ++index) {
    levels.SetLevelIndex(index);
    ASSERT_TRUE(levels.level()->last) << index;
    // `last` points at the very object the manager holds one place earlier, not at a copy.
    EXPECT_EQ(levels.level()->last, levels.levels()[static_cast<size_t>(index) - 1].get());
  }
  // Index 6 directly follows a normal level and still has no last one. A ring level is reached
  // from several sides, so no single predecessor would be right.
  for (int32_t index : {6, 7, 8}) {
    levels.SetLevelIndex(index);
    EXPECT_EQ(levels.level()->last, nullptr) << index;
  }
}

TEST_F(LevelManagerTest, CompletingALevelIsStoredAndSurvivesARestart) {
  GameManager::Init();
  LevelManager::instance().CompleteGame();
  LevelManager::instance().CompleteGame();
  EXPECT_EQ(Prefs::store()->GetInt("levelIndex"), 2);
  // Drops the state in memory, so the index 2 found afterwards can only come from the store.
  RestartEngine();
  ConfigManager::Initialize();
  GameManager::Init();
  EXPECT_EQ(LevelManager::instance().levelIndex(), 2);
  EXPECT_EQ(LevelManager::instance().level()->template_->key, "103");
}

TEST_F(LevelManagerTest, ANegativeStoredIndexReadsAsTheFirstLevel) {
  Prefs::SetInt("levelIndex", -4);
  GameManager::Init();
  EXPECT_EQ(LevelManager::instance().levelIndex(), 0);
  EXPECT_EQ(LevelManager::instance().level()->template_->key, "101");
  // The setter limits the index as well, not just the reading of the store.
  LevelManager::instance().SetLevelIndex(-1);
  EXPECT_EQ(LevelManager::instance().levelIndex(), 0);
}

// Anything may have written the store: the level number (index + 1) must still fit.
TEST_F(LevelManagerTest, AStoredIndexAtTheTopReadsOneBelowIt) {
  Prefs::SetInt("levelIndex", std::numeric_limits<int32_t>::max());
  GameManager::Init();
  LevelManager& levels = LevelManager::instance();
  EXPECT_EQ(levels.levelIndex(), GameNumbers::kMaxCount);
  EXPECT_NE(levels.level(), nullptr);
  // At the top, completing a level keeps the index where it is, so it neither overflows nor wraps
  // round to the first level.
  levels.CompleteGame();
  EXPECT_EQ(levels.levelIndex(), GameNumbers::kMaxCount);
  levels.SetLevelIndex(std::numeric_limits<int32_t>::max());
  EXPECT_EQ(Prefs::store()->GetInt("levelIndex"), GameNumbers::kMaxCount);
}

TEST_F(LevelManagerTest, EmptyListsAreGuarded) {
  EditMainRow({{kLevels, "101,102,103,104,105,106"}, {kLoopLevels, ""}});
  GameManager::Init();
  EXPECT_EQ(KeyAt(5), "106");
  EXPECT_EQ(KeyAt(9), "106");  // without a ring the last normal level repeats

  RestartEngine();
  ConfigManager::Initialize();
  EditMainRow({{kLevels, ""}, {kLoopLevels, ""}});
  GameManager::Init();
  // With both lists empty there is no level at all, and callers of level() must be ready for null.
  EXPECT_EQ(KeyAt(3), "<none>");

  RestartEngine();
  ConfigManager::Initialize();
  // Only the normal levels are emptied. The restart has brought back the shipped ring of 201 and
  // 202, which now starts at index 0.
  EditMainRow({{kLevels, ""}});
  GameManager::Init();
  EXPECT_EQ(KeyAt(0), "201");
  EXPECT_EQ(KeyAt(3), "202");
}

TEST_F(LevelManagerTest, FlagsAreKeptPerIndexEvenWhenTwoIndexesShareALevel) {
  EditMainRow({{kLevels, "101,102,103,104,105,106"}, {kLoopLevels, "201,202"}});
  GameManager::Init();
  LevelManager& levels = LevelManager::instance();
  levels.SetLevelIndex(7);
  levels.SetHasShowUnlockWeapon(true);
  levels.SetHasShowWeaponRecommend(true);
  levels.SetCurrentLevelfailedTimes(3);
  // The keys include the index, one with an underscore and one without. Both spellings are part of
  // the saved data, and changing either would lose flags already stored.
  EXPECT_EQ(Prefs::store()->GetInt("hasShowUnlockWeapon_7"), 1);
  EXPECT_EQ(Prefs::store()->GetInt("hasShowWeaponRecommend7"), 1);
  EXPECT_EQ(Prefs::store()->GetInt("failedTimes_7"), 3);

  const Level* seventh = levels.level();
  levels.SetLevelIndex(9);
  // With six normal levels, (7 - 6) and (9 - 6) both leave remainder 1, so both indexes share
  // level 202. Flags kept on the level object would leak from one index to the other.
  EXPECT_EQ(levels.level(), seventh);  // the same loop level
  EXPECT_FALSE(levels.hasShowUnlockWeapon());
  EXPECT_FALSE(levels.hasShowWeaponRecommend());
  EXPECT_EQ(levels.currentLevelfailedTimes(), 0);
  levels.SetLevelIndex(7);
  EXPECT_TRUE(levels.hasShowUnlockWeapon());
  levels.SetHasShowUnlockWeapon(false);
  EXPECT_EQ(Prefs::store()->GetInt("hasShowUnlockWeapon_7", 9), 0);
}

}  // namespace
