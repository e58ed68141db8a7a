// The level bar: the home view's caption, numbers and tags from the level
// chain, and in play one node per stop of the trigger chain with the share
// passed as the level's progress.
#include <gtest/gtest.h>

#include <vector>

#include "data/LevelManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "level/GameSceneLevelInformation.h"
#include "level/workflow/Trigger.h"
#include "tests/level/HudFixture.h"

namespace {

using BehaviorWorkflow::Trigger;

class LevelInformationTest : public HudFixture {
 protected:
  GameSceneLevelInformation* Make() { return GameSceneLevelInformation::Create(topLayer_->transform()); }

  // A chain of triggers in order; a true entry holds a node (a stop), a
  // false one is a waypoint.
  std::vector<Trigger*> Chain(const std::vector<bool>& stops) {
    std::vector<Trigger*> chain;
    for (size_t i = 0; i < stops.size(); ++i) {
      auto* t = engine::GameObject::Create("trigger" + std::to_string(i))->AddComponent<Trigger>();
      if (stops[i]) t->AddNode(engine::GameObject::Create("node")->AddComponent<Trigger>());
      if (!chain.empty()) chain.back()->next = t;
      chain.push_back(t);
    }
    return chain;
  }

  static std::string TextOf(GameSceneLevelInformation* bar, const std::string& name) {
    return TovUtils::FindComponent<engine::Text>(bar->gameObject(), name)->text();
  }
  static bool TagShown(GameSceneLevelInformation* bar, const std::string& number) {
    return TovUtils::FindGameObjectByNameInAllChildren(bar->gameObject(), number)
        ->transform()
        ->GetChild(0)
        ->gameObject()
        ->activeSelf();
  }
};

TEST_F(LevelInformationTest, TheHomeViewShowsTheCaptionTheNextNumbersAndOnlyTheTagsTheLevelsHave) {
  // The shipped chain: level 3 is a tagged bonus level, level 6 a tagged
  // normal one, the others normal without a tag.
  struct Case {
    int index;
    const char* caption;
    std::vector<bool> tags;
  };
  for (const Case& c : {Case{0, "Level 1", {false, false, true, false}},
                        Case{2, "Bonus level", {true, false, false, true}}}) {
    SCOPED_TRACE(c.index);
    LevelManager::instance().SetLevelIndex(c.index);
    GameSceneLevelInformation* bar = Make();
    ASSERT_TRUE(bar);
    EXPECT_EQ(TextOf(bar, "levelDisplay"), c.caption);
    for (int i = 0; i < 4; ++i) {
      const std::string number = "level" + std::to_string(i + 1);
      EXPECT_EQ(TextOf(bar, number), std::to_string(c.index + i + 1));
      EXPECT_EQ(TagShown(bar, number), c.tags[static_cast<size_t>(i)]) << number;
    }
    EXPECT_TRUE(bar->cclevel()->activeSelf());
    EXPECT_FALSE(bar->cctrigger()->activeSelf());
    engine::DestroyImmediate(bar->gameObject());
  }
}

TEST_F(LevelInformationTest, TheLargestStoredIndexShowsTheNumbersAfterItWithoutOverflowing) {
  // A stored index above the largest count is held at it.
  for (const int32_t stored : {2147483645, 2147483646, 2147483647}) {
    SCOPED_TRACE(stored);
    LevelManager::instance().SetLevelIndex(stored);
    const int64_t index = LevelManager::instance().levelIndex();
    GameSceneLevelInformation* bar = Make();
    ASSERT_TRUE(bar);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(TextOf(bar, "level" + std::to_string(i + 1)), std::to_string(index + i + 1));
    engine::DestroyImmediate(bar->gameObject());
  }
}

TEST_F(LevelInformationTest, OnlyStopsAndTheLastTriggerGetNodesAndEachExitPassesOne) {
  GameSceneLevelInformation* bar = Make();
  EXPECT_FLOAT_EQ(bar->levelProgress(), 0);
  const std::vector<Trigger*> chain = Chain({true, false, false, true, false, false});
  bar->ShowTrigger(chain.front());
  EXPECT_FALSE(bar->cclevel()->activeSelf());
  EXPECT_TRUE(bar->cctrigger()->activeSelf());
  ASSERT_EQ(bar->mTriggerNodes.size(), 3u);  // main, the stop, the last
  EXPECT_EQ(bar->cctrigger()->transform()->childCount(), 3);
  EXPECT_FLOAT_EQ(bar->levelProgress(), 0);
  bar->EnterNextTrigger();
  EXPECT_FLOAT_EQ(bar->levelProgress(), 1.0f / 3);
  bar->EnterNextTrigger();
  bar->EnterNextTrigger();
  EXPECT_FLOAT_EQ(bar->levelProgress(), 1);
  // An exit beyond the last cannot report more than the whole level.
  bar->EnterNextTrigger();
  EXPECT_FLOAT_EQ(bar->levelProgress(), 1);
}

TEST_F(LevelInformationTest, ALoneMainTriggerGivesTwoNodesAndItsExitIsHalfTheLevel) {
  GameSceneLevelInformation* bar = Make();
  bar->ShowTrigger(Chain({true}).front());
  ASSERT_EQ(bar->mTriggerNodes.size(), 2u);
  bar->EnterNextTrigger();
  EXPECT_FLOAT_EQ(bar->levelProgress(), 0.5f);
}

TEST_F(LevelInformationTest, AChainThatComesBackOnItselfIsWalkedOnce) {
  GameSceneLevelInformation* bar = Make();
  std::vector<Trigger*> chain = Chain({true, true, true});
  chain.back()->next = chain[1];
  bar->ShowTrigger(chain.front());
  EXPECT_EQ(bar->mTriggerNodes.size(), 4u);  // main, two stops met once each, and the closing node
}

}  // namespace
