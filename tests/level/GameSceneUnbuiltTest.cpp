// Levels that cannot be built, as the game reaches them through the loading
// scene: the level passed over to is stored only once it is built, and data
// in which no level can be built never moves the stored level, while the
// home screen of the level reached says that the levels cannot be played.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "data/TableText.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/platform/Prefs.h"
#include "engine/ui/Text.h"
#include "shell/LoadingScene.h"
#include "tests/level/GameSceneFixture.h"

namespace {

int32_t StoredLevel() { return engine::Prefs::store()->GetInt("levelIndex", -1); }

// Monster 1001, which every level spawns, split into itself: no map passes the check.
class NoLevelBuilds : public GameSceneFixture {
 protected:
  static constexpr int32_t kReached = 4;
  static constexpr size_t kSplit = 2;  // the monster row's column

  void EditTables() override {
    EditRow<MonsterTemplate>("1001", kSplit, "1001");
  }
  void BeforeLoad() override { LevelManager::instance().SetLevelIndex(kReached); }
  void Load() override { LoadingScene::GotoScene("GameScene", "LoadingScene"); }

  std::string Caption() const {
    engine::GameObject* caption = Find("levelDisplay");
    return caption ? caption->GetComponent<engine::Text>()->text() : std::string("(no caption)");
  }
};

TEST_F(NoLevelBuilds, NeverMovesTheStoredLevelAndTheHomeScreenOfTheLevelReachedSaysSo) {
  const size_t distinct = LevelManager::instance().levels().size() + LevelManager::instance().loopLevels().size();
  const Level* reached = LevelManager::instance().LevelAt(kReached);
  std::set<int32_t> stored;
  std::set<int32_t> tried;
  // Each level is tried once before the game gives up and goes back to the level reached.
  ASSERT_TRUE(RunUntil(
      [&] {
        stored.insert(StoredLevel());
        tried.insert(LevelManager::instance().levelIndex());
        return tried.size() > distinct && !LoadingScene::Loading && scene() && scene()->mLevel == reached;
      },
      300))
      << ErrorLines();
  EXPECT_EQ(stored, std::set<int32_t>{kReached});
  EXPECT_EQ(tried.size(), distinct + 1);
  EXPECT_NE(ErrorLines().find("monster row '1001' splits into itself"), std::string::npos) << ErrorLines();
  EXPECT_NE(ErrorLines().find("no level can be built, so none starts"), std::string::npos) << ErrorLines();
  EXPECT_EQ(LevelManager::instance().levelIndex(), kReached);
  EXPECT_EQ(Caption(), GameManager::GetText("@12003"));
  EXPECT_EQ(Caption(), "The levels cannot be played");
  EXPECT_FALSE(Find("taptostart")->activeSelf());

  // It stays so: a touch starts nothing, and nothing is tried again.
  const int errors = Errors();
  TapScreen();
  Seconds(3);
  EXPECT_FALSE(scene()->mIsGamePlay);
  EXPECT_FALSE(LoadingScene::Loading);
  EXPECT_EQ(Errors(), errors) << ErrorLines();
  EXPECT_EQ(StoredLevel(), kReached);
}

// One level that cannot be built among levels that can: the one after it
// is stored once it is built, as a win would store it.
class OneLevelUnbuilt : public GameSceneFixture {
 protected:
  OneLevelUnbuilt() : GameSceneFixture(R"({"name": "map"})") {}
  void Load() override { LoadingScene::GotoScene("GameScene", "LoadingScene"); }
};

TEST_F(OneLevelUnbuilt, IsPassedOverAndTheNextLevelIsStoredOnceBuilt) {
  std::set<int32_t> storedWhileFirst;
  const Level* first = LevelManager::instance().LevelAt(0);
  const Level* second = LevelManager::instance().LevelAt(1);
  ASSERT_TRUE(RunUntil(
      [&] {
        if (scene() && scene()->mLevel == first) storedWhileFirst.insert(StoredLevel());
        return !LoadingScene::Loading && scene() && scene()->mLevel == second;
      },
      10))
      << ErrorLines();
  EXPECT_EQ(storedWhileFirst, std::set<int32_t>{-1}) << "nothing is stored until the second level is built";
  EXPECT_EQ(scene()->mUnbuiltReason, "");
  EXPECT_EQ(StoredLevel(), 1);
  EXPECT_EQ(Find("levelDisplay")->GetComponent<engine::Text>()->text(), GameManager::GetText("@12001", 2));
}

}  // namespace
