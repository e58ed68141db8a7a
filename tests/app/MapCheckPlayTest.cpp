// What the map check refuses and lets through is what the real program can
// and cannot win: the garden's sponge seen only through a pane on the hero's
// own layer, which the hero's bullets pass, is played to a win; a switch, a
// spawn or a monster no bullet can meet, and an animation without a
// controller that loads or holds the state it plays, are refused before they
// hold a level for ever.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/PrefsStore.h"
#include "EditedResources.h"
#include "SpawnedProgram.h"

namespace {

using apptest::Edit;
using apptest::EditedResources;
using apptest::SpawnedProgram;

const std::string kGate = R"({"name": "gate", )";

TEST(MapCheckPlay, ASwitchSeenThroughAPaneOnTheHerosLayerIsPlayedToAWin) {
  // Between the third stage's place and the sponge, from the ground to above the camera.
  const EditedResources edited({{"Maps/Level02.json", kGate, R"({"name": "pane", "layer": 9, "position": [0, 3, 30],
     "components": [{"type": "BoxCollider", "fields": {"size": [8, 8, 0.2]}}]},
    )" + kGate}});

  SpawnedProgram program({"--play", "--levels", "2", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 0) << program.errors();
  EXPECT_NE(program.output().find("level 2 left: won"), std::string::npos) << program.output();
  EXPECT_EQ(program.errors().find("level map 'Maps/Level02'"), std::string::npos) << program.errors();
}

// The garden, stored as the level reached, with one thing no bullet can
// meet: the level is refused as it is built, naming the node, and the run
// goes on to the next level, which it wins; it counts the garden passed over
// and, not having played it, ends with 4.
struct RefusedCase {
  const char* name;
  std::vector<Edit> edits;
  std::string problem;  // what follows the map's name in the refusal
};

class RefusedGarden : public ::testing::TestWithParam<RefusedCase> {};

const std::string kSponge = R"({"name": "sponge", "template": "Entities/MapElement/Interactive/Sponge", )";
const std::string kGround = R"({"type": "MeshCollider", "fields": {"sharedMesh": "Maps/Level02_ground"}}])";
const std::string kTask = R"({"name": "task", "components": [{"type": "BehaviorWorkflow.Task")";

TEST_P(RefusedGarden, IsRefusedNamingTheNodeAndTheRunGoesOn) {
  const RefusedCase& c = GetParam();
  const EditedResources edited(c.edits);
  { engine::PrefsStore(edited.data() / "prefs.sqlite").SetInt("levelIndex", 1); }

  SpawnedProgram program({"--play", "--levels", "2", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 4) << program.errors();
  EXPECT_NE(program.errors().find("level map 'Maps/Level02', " + c.problem), std::string::npos) << program.errors();
  EXPECT_NE(program.errors().find("level 2 (map 'Maps/Level02') cannot be built"), std::string::npos)
      << program.errors();
  EXPECT_NE(program.output().find("level 3 left: won"), std::string::npos) << program.output();
  EXPECT_NE(program.output().find("  levels played: 1 of 2; passed over: 2, its map refused\n"), std::string::npos)
      << program.output();
}

// The garden's first spawn waiting 1e30 s, a time no step may hold: each
// level on the garden's map is refused and passed over, and the summary
// counts them apart from the levels played.
TEST(MapCheckPlay, LevelsWhoseMapIsRefusedAreCountedApartFromThosePlayed) {
  const EditedResources edited({{"Maps/Level02.json", R"("delay": 0.5,)", R"("delay": 1e30,)"}});
  SpawnedProgram program({"--play", "--levels", "5", "--fps", "29", "--resources", edited.resources().string(),
                          "--data", edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(600)), 4) << program.errors();
  EXPECT_NE(program.output().find("  levels played: 3 of 5; passed over: 2, 5, their maps refused\n"),
            std::string::npos)
      << program.output();
  EXPECT_NE(program.errors().find("error: the scripted player finished 3 of 5 levels; passed over: 2, 5, their maps "
                                  "refused"),
            std::string::npos)
      << program.errors();
  for (const char* won : {"level 1 left: won", "level 3 left: won", "level 4 left: won"})
    EXPECT_NE(program.output().find(won), std::string::npos) << won;
  EXPECT_EQ(program.output().find("level 6: map"), std::string::npos) << "played past the levels asked for";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedGarden,
    ::testing::Values(
        // The hero's bullets pass the hero's layer and the bombs'.
        RefusedCase{"ASwitchOnTheHerosLayer",
                    {{"Maps/Level02.json", kSponge, kSponge + R"("layer": 9, )"}},
                    "node 'KeyPoint03/switch': its target 'sponge' carries no collider the hero's bullets meet"},
        RefusedCase{"ASwitchOnTheBombsLayer",
                    {{"Maps/Level02.json", kSponge, kSponge + R"("layer": 10, )"}},
                    "node 'KeyPoint03/switch': its target 'sponge' carries no collider the hero's bullets meet"},
        // An island of the mesh 82 m east of the second stage: no walk leads
        // from it, and a bullet ends at 50 m.
        RefusedCase{"ASpawnOnAFarIsland",
                    {{"Maps/Level02.json", kGround, kGround + R"(, "children": [
                        {"name": "island", "position": [82, -0.5, 10],
                         "components": [{"type": "BoxCollider", "fields": {"size": [6, 1, 6]}}]}])"},
                     {"Maps/Level02.json", kTask, R"({"name": "far", "position": [82, 0, 0], "components": [
                        {"type": "BehaviorWorkflow.MonsterSpawn", "fields": {"amount": 1, "pool": ["1001"]}}]},
                       )" + kTask}},
                    "node 'KeyPoint02/far': its monsters can neither walk on the navigation mesh to its stage "
                    "'KeyPoint02' nor be shot from where the hero stands there before it ends (50 m at most)"},
        // The gate's animator would never play its state, and its node would wait for ever.
        RefusedCase{"AGateControllerPastItsBound",
                    {{"Maps/Controllers/gate.controller", "{", "{" + std::string(size_t{1} << 20, ' ')}},
                    "node 'KeyPoint03/switch/open': its target 'gate' has an animator whose controller "
                    "'Maps/Controllers/gate' does not load"},
        RefusedCase{"AGateControllerThatIsNoController",
                    {{"Maps/Controllers/gate.controller", "\"layers\"", "\"levels\""}},
                    "node 'KeyPoint03/switch/open': its target 'gate' has an animator whose controller "
                    "'Maps/Controllers/gate' does not load"},
        // It loads, but without the state its node plays and waits for.
        RefusedCase{"AGateControllerWithoutTheStateItsNodePlays",
                    {{"Maps/Controllers/gate.controller", "\"active\"", "\"actve\""}},
                    "node 'KeyPoint03/switch/open': its target 'gate' has an animator whose controller "
                    "'Maps/Controllers/gate' has no state 'active' on layer 0"},
        RefusedCase{"AGateControllerWithTheStateOnAnotherLayerOnly",
                    {{"Maps/Controllers/gate.controller", "{\"name\": \"active\", \"length\": 0.8}\n  ]}",
                      "{\"name\": \"actve\", \"length\": 0.8}\n  ]},\n  {\"name\": \"Upper\", \"defaultState\": "
                      "\"active\", \"states\": [{\"name\": \"active\", \"length\": 0.8}]}"}},
                    "node 'KeyPoint03/switch/open': its target 'gate' has an animator whose controller "
                    "'Maps/Controllers/gate' has no state 'active' on layer 0"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// The harbour's spring board plays its state when the hero lands on it: a
// controller without it is refused too, though the node does not wait for it.
TEST(MapCheckPlay, ASpringBoardWhoseControllerLacksTheStateItPlaysIsRefused) {
  const EditedResources edited({{"Entities/MapElement/Interactive/Controllers/springboard.controller",
                                 "{\"name\": \"active\"", "{\"name\": \"actve\""}});
  { engine::PrefsStore(edited.data() / "prefs.sqlite").SetInt("levelIndex", 3); }

  SpawnedProgram program({"--play", "--levels", "1", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 4) << program.errors();
  EXPECT_NE(program.errors().find("level map 'Maps/Level03', node 'KeyPoint05/jump': its spring board 'board' has an "
                                  "animator whose controller 'Entities/MapElement/Interactive/Controllers/springboard' has no state "
                                  "'active'"),
            std::string::npos)
      << program.errors();
  EXPECT_NE(program.output().find("passed over: 4, its map refused"), std::string::npos) << program.output();
}

// A monster row whose object no bullet meets makes no monster, as a row
// without an object makes none: its spawn goes on, and the level is won.
TEST(MapCheckPlay, AMonsterRowNoBulletMeetsMakesNoMonsterAndTheLevelIsWon) {
  const EditedResources edited(
      {{"MonsterTemplate.txt", "1003%^%Entities/Monster/bomber%^%", "1003%^%Entities/Reward/coin%^%"}});
  { engine::PrefsStore(edited.data() / "prefs.sqlite").SetInt("levelIndex", 1); }

  SpawnedProgram program({"--play", "--levels", "1", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 0) << program.errors();
  EXPECT_NE(program.errors().find("monster row '1003' makes no monster: its object template 'Entities/Reward/coin' "
                                  "carries no collider the hero's bullets meet"),
            std::string::npos)
      << program.errors();
  EXPECT_NE(program.output().find("level 2 left: won"), std::string::npos) << program.output();
}

// An obstacle row whose object no bullet meets makes no obstacle, as a row
// without an object makes none: its spawn ends, and the level is won.
TEST(MapCheckPlay, AnObstacleRowNoBulletMeetsMakesNoObstacleAndTheLevelIsWon) {
  const EditedResources edited(
      {{"ObstacleTemplate.txt", "1002%^%Entities/Obstacle/barrel%^%", "1002%^%Entities/Reward/coin%^%"}});
  { engine::PrefsStore(edited.data() / "prefs.sqlite").SetInt("levelIndex", 6); }

  SpawnedProgram program({"--play", "--levels", "1", "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 0) << program.errors();
  EXPECT_NE(program.errors().find("obstacle row '1002' makes no obstacle: its object template 'Entities/Reward/coin' "
                                  "has a piece 'body' that carries no collider the hero's bullets meet"),
            std::string::npos)
      << program.errors();
  EXPECT_NE(program.output().find("level 7 left: won"), std::string::npos) << program.output();
}

}  // namespace
