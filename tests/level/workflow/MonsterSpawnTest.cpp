/*
 * Drives monster spawn nodes inside a played stage and checks when they spawn, how many live at
 * once and when they end. Each test describes its nodes as JSON fields; the fixture turns them
 * into a stage, runs the setup frame and plays it. From there tests step time and read
 * mSpawnTimes, which counts spawns made, and mMonsters, which holds the living ones. A node stays
 * running while spawns are still planned or monsters it owns remain, and its stage exits one pass
 * later.
 */
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "level/workflow/KeyPoint.h"
#include "level/workflow/MonsterSpawn.h"
#include "tests/combat/MonsterFixture.h"

using BehaviorWorkflow::MonsterSpawn;
using BehaviorWorkflow::State;
using engine::GameObject;
using engine::Ref;
using engine::Vector3;

namespace {

// Holds the most recently built stage: another call to Stage replaces stage_, while exits_ keeps
// counting over all of them.
class MonsterSpawnTest : public MonsterFixture {
 protected:
  // A stage with one spawn node at a place, its fields written as a map writes them.
  MonsterSpawn* Stage(const std::string& fields, const Vector3& at = {0, 0, 0}) { return Stage({{fields, at}}).front(); }

  // A stage with a spawn node for each of fields and place, played.
  std::vector<MonsterSpawn*> Stage(const std::vector<std::pair<std::string, Vector3>>& nodes) {
    std::string children;
    for (size_t i = 0; i < nodes.size(); ++i) {
      const auto& [fields, at] = nodes[i];
      // The index in the name is what finds the node again after instantiation, so both places
      // must build it alike.
      children += (i ? "," : "") + std::string(R"({"name": "spawner)") + std::to_string(i) + R"(", "position": [)" +
                  std::to_string(at.x) + "," + std::to_string(at.y) + "," + std::to_string(at.z) +
                  R"(], "components": [{"type": "BehaviorWorkflow.MonsterSpawn", "fields": {)" + fields + "}}]}";
    }
    const std::string json = R"({"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}],
      "children": [)" + children + "]}";
    GameObject* stage = engine::Instantiate(*engine::Template::Parse("stage", json));
    stage_ = stage->GetComponent<BehaviorWorkflow::KeyPoint>();
    stage_->onExit.Add(this, [this](BehaviorWorkflow::Trigger*) { ++exits_; });
    // Play has no effect on a trigger that is not set up yet, so this frame must come before it.
    Frames(1);  // set up
    stage_->Play();
    std::vector<MonsterSpawn*> made;
    // The result keeps the order of the input, which lets callers pick nodes by position.
    for (size_t i = 0; i < nodes.size(); ++i)
      made.push_back(stage->transform()->Find("spawner" + std::to_string(i))->gameObject()->GetComponent<MonsterSpawn>());
    return made;
  }

  static std::vector<std::string> KeysOf(const MonsterSpawn* node) {
    std::vector<std::string> keys;
    for (const auto& monster : node->mMonsters) keys.push_back(monster->template_()->key);
    return keys;
  }

  static void RemoveAll(MonsterSpawn* node) {
    // Iterates over a copy because mMonsters loses entries as its monsters go.
    for (const auto& monster : std::vector<Ref<Monster>>(node->mMonsters)) monster->Destroy();
  }

  BehaviorWorkflow::KeyPoint* stage_ = nullptr;
  int exits_ = 0;
};

TEST_F(MonsterSpawnTest, ASequenceWalksThePoolAndTheNodeEndsWhenItsLastMonsterIsGone) {
  // With the first spawn at once, the eighth comes after 7 * 0.25 = 1.75 seconds, inside the 2.5
  // run below. The limit of 10 is above the amount, so it never holds a spawn back. The pool wraps
  // around: the eighth spawn takes entry 7 % 3 = 1, which is "1004".
  MonsterSpawn* node =
      Stage(R"("interval": 0.25, "upperLimit": 10, "amount": 8, "pool": ["1001", "1004", "1005"])");
  Seconds(2.5f);
  EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"1001", "1004", "1005", "1001", "1004", "1005", "1001", "1004"}));
  EXPECT_EQ(node->mSpawnTimes, 8);
  for (const auto& monster : node->mMonsters) {
    EXPECT_EQ(monster->parentSpawn.Get(), node);
    EXPECT_EQ(monster->transform()->parent(), node->transform());
  }
  // All planned spawns are made, yet the node waits for its living monsters.
  EXPECT_EQ(node->state(), State::running);
  const Ref<Monster> last = node->mMonsters.back();
  // Taken out of the list so that RemoveAll spares it, then put back so the node still counts it.
  node->mMonsters.pop_back();  // keep one for later
  RemoveAll(node);
  node->mMonsters.push_back(last);
  Frames(2);
  EXPECT_EQ(node->state(), State::running);
  last->Destroy();
  Frames(2);
  EXPECT_EQ(node->state(), State::completed);
  Frames(1);  // the stage sees it in the next pass
  EXPECT_EQ(exits_, 1);
}

TEST_F(MonsterSpawnTest, TheFirstSpawnComesAtOnceAndTheTimerStandsStillAtTheLimit) {
  MonsterSpawn* node = Stage(R"("interval": 1, "upperLimit": 2, "amount": 5, "pool": ["1002"])");
  std::vector<float> spawned;
  for (int frame = 0; frame < 64 * 4; ++frame) {
    const size_t before = node->mSpawnTimes;
    Frames(1);
    if (static_cast<size_t>(node->mSpawnTimes) != before) spawned.push_back(engine::Time::time());
    // 64 * 1.5 is exactly 96, so the comparison with a double holds in one frame of the loop.
    if (frame == 64 * 1.5) node->mMonsters.front()->Destroy();  // frees a place after the second spawn
  }
  // The third spawn fills the limit again and nothing else is removed, so the remaining two of the
  // five stay unspawned.
  ASSERT_EQ(spawned.size(), 3u);
  const float first = spawned[0];
  EXPECT_LE(first, 3 * kDt);  // delay 0: the first update spawns
  EXPECT_NEAR(spawned[1] - first, 1, 1.5f * kDt);
  // The place came free half a second after the limit was reached: the whole interval still had to pass.
  EXPECT_NEAR(spawned[2] - first, 2.5f, 2.5f * kDt);
}

// A wave's spawns keep their interval in game seconds at every frame rate
// the game accepts, whether or not its frames divide the interval.
class MonsterSpawnRate : public MonsterSpawnTest, public ::testing::WithParamInterface<int> {};

TEST_P(MonsterSpawnRate, AWaveTakesItsIntervalsInGameSeconds) {
  constexpr float kInterval = 0.3f;
  constexpr int kAmount = 8;
  MonsterSpawn* node = Stage(R"("interval": 0.3, "upperLimit": 10, "amount": 8, "pool": ["1002"])");
  const float dt = 1.0f / static_cast<float>(GetParam());
  std::vector<float> spawned;
  // Three seconds of frames are the ceiling; the eight spawns need about 7 * 0.3 = 2.1.
  for (int frame = 0; frame < 3 * GetParam() && spawned.size() < kAmount; ++frame) {
    const int before = node->mSpawnTimes;
    // Steps the engine directly because the frame length here comes from the parameter.
    engine().Step(dt);
    if (node->mSpawnTimes != before) spawned.push_back(engine::Time::time());
  }
  ASSERT_EQ(spawned.size(), static_cast<size_t>(kAmount)) << GetParam() << " fps";
  // The tolerance is one frame for the whole wave, so rounding errors may not add up. At 12 fps an
  // interval is 3.6 frames; waiting 4 frames each time would take 28 / 12 = 2.33 seconds instead
  // of 2.1, well past the 0.083 allowed.
  EXPECT_NEAR(spawned.back() - spawned.front(), (kAmount - 1) * kInterval, dt) << GetParam() << " fps";
}

// At 10, 20 and 240 fps the interval is a whole number of frames (3, 6 and 72); at the others,
// such as 12 or 113, it is not.
INSTANTIATE_TEST_SUITE_P(FrameRates, MonsterSpawnRate, ::testing::Values(10, 12, 15, 17, 19, 20, 23, 25, 53, 113, 240),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

TEST_F(MonsterSpawnTest, NoPlannedSpawnCompletesAtOnceAndAnEndlessNodeHoldsItsPopulationUntilCleared) {
  MonsterSpawn* none = Stage(R"("amount": 0, "pool": ["1001"])");
  Frames(1);
  EXPECT_EQ(none->state(), State::completed);
  EXPECT_EQ(Entity::entities.size(), 0u);

  // A negative amount plans no end, so the node keeps running and refills whenever it falls below
  // its limit.
  MonsterSpawn* endless = Stage(R"("interval": 0.1, "upperLimit": 3, "amount": -1, "pool": ["1002"])");
  Seconds(2);
  EXPECT_EQ(endless->mMonsters.size(), 3u);
  endless->mMonsters.front()->Destroy();
  Seconds(1);
  EXPECT_EQ(endless->mMonsters.size(), 3u);
  // Three to fill the limit and one to replace the destroyed monster.
  EXPECT_EQ(endless->mSpawnTimes, 4);
  EXPECT_EQ(endless->state(), State::running);
  // Clear empties the node's list, so the references are kept here to check afterwards that the
  // monsters themselves are gone.
  std::vector<Ref<Monster>> live(endless->mMonsters.begin(), endless->mMonsters.end());
  stage_->Clear();
  EXPECT_TRUE(endless->mMonsters.empty());
  EXPECT_EQ(endless->state(), State::cleared);
  Frames(1);
  for (const auto& monster : live) EXPECT_FALSE(monster);
  EXPECT_TRUE(Entity::entities.empty());
}

TEST_F(MonsterSpawnTest, AMonsterOutlivingItsNodeIsRemovedSafely) {
  MonsterSpawn* node = Stage(R"("amount": 1, "pool": ["1001"])");
  Frames(2);
  ASSERT_EQ(node->mMonsters.size(), 1u);
  const Ref<Monster> monster = node->mMonsters.front();
  // Detached from the node's object, which would otherwise take the monster with it when
  // destroyed.
  monster->transform()->SetParent(nullptr, true);
  engine::Destroy(node->gameObject());
  Frames(1);
  // The monster's removal now runs after its spawning node is gone, which is the order under test.
  monster->Destroy();
  Frames(1);
  EXPECT_FALSE(monster);
}

TEST_F(MonsterSpawnTest, SplitPartsKeepTheNodeWaiting) {
  MonsterSpawn* node = Stage(R"("amount": 1, "pool": ["1006"])");  // splits into two small slimes
  Seconds(1.5f);
  ASSERT_EQ(node->mMonsters.size(), 1u);
  node->mMonsters.front()->BeAttack(10000);
  Frames(2);
  // The parts join the list of the node that spawned the original, though its amount of 1 is used
  // up; without that the node would complete here.
  EXPECT_EQ(KeysOf(node), (std::vector<std::string>{"1005", "1005"}));
  EXPECT_EQ(node->state(), State::running);
  RemoveAll(node);
  Frames(2);
  EXPECT_EQ(node->state(), State::completed);
}

// The level's bound holds over every node: a spawn past it waits, its
// count kept, and a split makes only the parts there is room for.
TEST_F(MonsterSpawnTest, PastTheLevelsBoundASpawnWaitsAndASplitMakesOnlyThePartsThereIsRoomFor) {
  const int most = static_cast<int>(Monster::kMostAlive);
  // The crowd spawns one a frame; the late node's first spawn comes after it.
  const float crowding = static_cast<float>(most) * kDt;
  // The delay puts the late node's first attempt about one second after the crowd is full, and the
  // run of crowding + 2 leaves it another second of being refused.
  const std::vector<MonsterSpawn*> nodes =
      Stage({{R"("interval": 0, "upperLimit": 1000, "amount": )" + std::to_string(most) + R"(, "pool": ["1005"])",
              {0, 0, 0}},
             {R"("interval": 0, "amount": 1, "pool": ["1006"], "delay": )" + std::to_string(crowding + 1), {3, 0, 3}}});
  MonsterSpawn* crowd = nodes[0];
  MonsterSpawn* late = nodes[1];
  const auto boundWarnings = [this] {
    int n = 0;
    for (const engine::LogLine& line : log_->lines()) n += line.text.find("alive at once") != std::string::npos;
    return n;
  };
  Seconds(crowding + 2);
  EXPECT_EQ(crowd->mSpawnTimes, most);
  EXPECT_EQ(late->mSpawnTimes, 0);
  EXPECT_EQ(late->state(), State::running);
  // The late node is held back over many frames, but the bound is reported once.
  EXPECT_EQ(boundWarnings(), 1);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, std::to_string(most) + " monsters alive at once"));

  // Frees a single place, which the waiting spawn takes.
  crowd->mMonsters.front()->Destroy();
  Frames(2);
  ASSERT_EQ(KeysOf(late), (std::vector<std::string>{"1006"}));
  late->mMonsters.front()->BeAttack(10000);  // splits into two: room for one
  Frames(2);
  EXPECT_EQ(KeysOf(late), (std::vector<std::string>{"1005"}));
  RemoveAll(late);
  Frames(2);
  EXPECT_EQ(late->state(), State::completed);
  // The shortened split adds no second warning.
  EXPECT_EQ(boundWarnings(), 1);
}

TEST_F(MonsterSpawnTest, AnUnplayableSpawnIsReportedOnceAndLetsTheLevelGoOn) {
  const struct {
    const char* name;
    std::string fields;
    Vector3 at;
    const char* error;
  } cases[] = {
      {"off the mesh", R"("pool": ["1001"])", {200, 0, 200}, "off the navigation mesh"},
      {"unknown row", R"("amount": 3, "interval": 0.1, "pool": ["7777"])", {0, 0, 0}, "'7777'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case with an empty log, so the count of one covers that case alone.
    log_->Clear();
    MonsterSpawn* node = Stage(c.fields, c.at);
    Seconds(1);
    // A spawn that cannot be made must not hold the stage, even with three planned as in the
    // second case, and the further attempts add no errors.
    EXPECT_EQ(node->state(), State::completed);
    EXPECT_TRUE(node->mMonsters.empty());
    EXPECT_EQ(ErrorsWith(c.error), 1);
  }
  EXPECT_TRUE(Entity::entities.empty());
}

}  // namespace
