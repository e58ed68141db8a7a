// The checks a level map passes before it is played: a sound map passes,
// each fault is named with the map and the node, and the scene refuses to
// play a map that fails them.
#include "level/LevelMapCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "level/GameScene.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"
#include "support/EngineTest.h"
#include "tests/level/GameSceneFixture.h"

namespace {

// A 20 x 20 floor around the origin that carries the navigation mesh, a
// mecha and a spring board, and one stage whose nodes are the case's.
std::string Map(const std::string& stageNodes, const std::string& more = "") {
  return R"({"name": "map", "children": [
    {"name": "ground", "position": [0, -0.5, 0], "components": [
      {"type": "NavMeshSurface", "fields": {"settings": {"agentRadius": 0.4}}},
      {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
    {"name": "mecha", "template": "Entities/Character/mecha", "position": [3, 0, 3]},
    {"name": "board", "template": "Entities/MapElement/Interactive/SpringBoard", "position": [-3, 0, 3]},
    {"name": "crate", "components": [{"type": "BoxCollider"}]})" +
         more + R"(,
    {"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [)" +
         stageNodes + "]}]}";
}

struct CheckCase {
  const char* name;
  std::string map;
  std::vector<std::string> problems;  // each found in one problem line, in order; none: the map passes
};

std::vector<CheckCase> Cases() {
  return {
      {"SoundMap",
       Map(R"({"name": "spawn", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001", "1006"]}}]},
              {"name": "talk", "components": [{"type": "BehaviorWorkflow.Talk", "fields": {"informations": [
                {"icon": "talent_icon_1", "duration": 1, "stringID": "@18001"}]}}]},
              {"name": "mecha", "components": [{"type": "BehaviorWorkflow.EnterMecha", "fields": {"target": {"ref": "mecha"}}}]},
              {"name": "jump", "components": [{"type": "BehaviorWorkflow.SpringBoard", "fields": {"target": {"ref": "board"}}}]},
              {"name": "guard", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "interrupts": [{"ref": "stage/spawn", "type": "BehaviorWorkflow.Dependency"}]}}]})"),
       {}},
      {"NoKeyPoint",
       R"({"name": "map", "children": [{"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait"}]}]})",
       {"level map 'Maps/test': it holds no key point"}},
      {"KeyPointBelowANode",
       Map(R"({"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait"}], "children": [
                {"name": "inner", "components": [{"type": "BehaviorWorkflow.KeyPoint"}]}]})"),
       {"node 'stage/wait/inner': a key point hangs below a node"}},
      {"InterruptToNoObject",
       Map(R"({"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "interrupts": [{"ref": "stage/gone", "type": "BehaviorWorkflow.Dependency"}]}}]})"),
       {"a reference does not resolve", "node 'stage/wait': an interrupt names no node"}},
      {"SpawnOffTheMesh",
       Map(R"({"name": "spawn", "position": [30, 0, 0], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"]}}]})"),
       {"node 'stage/spawn': the spawn point stands off the navigation mesh"}},
      {"RowsThatDoNotExist",
       Map(R"({"name": "spawn", "components": [{"type": "BehaviorWorkflow.MonsterSpawn", "fields": {"pool": ["1001", "9999"]}}]},
              {"name": "obstacle", "components": [{"type": "BehaviorWorkflow.ObstacleSpawn", "fields": {"obstacleId": "77"}}]},
              {"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {"stringID": "@999999"}}]},
              {"name": "talk", "components": [{"type": "BehaviorWorkflow.Talk"}]})"),
       {"node 'stage/spawn': the pool names no monster row '9999'", "node 'stage/obstacle': no obstacle row '77'",
        "node 'stage/task': no text '@999999'", "node 'stage/talk': the talk has no line"}},
      {"TargetsNotSet",
       Map(R"({"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery"}]},
              {"name": "switch", "components": [{"type": "BehaviorWorkflow.SwitchTrigger"}]},
              {"name": "animation", "components": [{"type": "BehaviorWorkflow.AnimationObject"}]},
              {"name": "platform", "components": [{"type": "BehaviorWorkflow.MovementPlatform"}]})"),
       {"node 'stage/battery': its target is not set", "node 'stage/battery': its onEnterBattery is not set",
        "node 'stage/switch': its target is not set", "node 'stage/animation': its target is not set",
        "node 'stage/platform': its target is not set"}},
      {"TargetsWithoutWhatTheNodeUses",
       Map(R"({"name": "mecha", "components": [{"type": "BehaviorWorkflow.EnterMecha", "fields": {"target": {"ref": "crate"}}}]},
              {"name": "jump", "components": [{"type": "BehaviorWorkflow.SpringBoard", "fields": {"target": {"ref": "crate"}}}]})"),
       {"node 'stage/mecha': the mecha has no seat \"player\"", "node 'stage/jump': the spring board has no animator"}},
      {"NavigationSettingsOutOfRange",
       Map("", R"(,
    {"name": "wide", "components": [{"type": "NavMeshSurface", "fields": {"settings": {"agentRadius": 4294967296}}}]},
    {"name": "tall", "components": [{"type": "NavMeshSurface", "fields": {"settings": {"agentHeight": 1e30}}}]},
    {"name": "tiled", "components": [{"type": "NavMeshSurface", "fields": {"settings": {"tileSize": 2147483647}}}]})"),
       {"object 'wide': its navigation settings are out of range: the agent's radius must be at most 120 voxels",
        "object 'tall': its navigation settings are out of range: the agent's height and climb",
        "object 'tiled': its navigation settings are out of range: the tile size must lie between 8 and 255"}},
  };
}

class LevelMapCheckCase : public testsupport::EngineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(LevelMapCheckCase, NamesEachFaultWithTheMapAndTheNode) {
  const CheckCase& c = GetParam();
  const auto source = engine::Template::Parse("Maps/test", c.map);
  ASSERT_TRUE(source);
  engine::GameObject* map = engine::Instantiate(*source);
  ASSERT_TRUE(map);
  const std::vector<std::string> problems = LevelMapCheck::Problems(*source, *map);
  ASSERT_EQ(problems.size(), c.problems.size()) << ::testing::PrintToString(problems);
  for (size_t i = 0; i < problems.size(); ++i) {
    EXPECT_NE(problems[i].find("level map 'Maps/test'"), std::string::npos) << problems[i];
    EXPECT_NE(problems[i].find(c.problems[i]), std::string::npos) << problems[i];
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, LevelMapCheckCase, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// The first level's map with a stage whose turret node lacks its target.
class RefusedMap : public GameSceneFixture {
 protected:
  RefusedMap()
      : GameSceneFixture(Map(R"({"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery"}]})")) {}
};

// It is passed over as a win would pass it, with errors naming the level, the
// map and the node, and the next level is built in its place.
TEST_F(RefusedMap, IsSkippedToTheNextLevelAndTheErrorsNameIt) {
  Frames(1);
  EXPECT_NE(ErrorLines().find("level map 'Maps/Level01', node 'stage/battery': its target is not set"), std::string::npos)
      << ErrorLines();
  EXPECT_NE(ErrorLines().find("level 1 (map 'Maps/Level01') cannot be built: its map holds no stage to start; "
                              "skipped to level 2"),
            std::string::npos)
      << ErrorLines();
  EXPECT_EQ(LevelManager::instance().levelIndex(), 1);
  EXPECT_EQ(engine::GameObject::Find("map"), nullptr) << "nothing of the map is left to play";
  TapScreen();
  const Level* second = LevelManager::instance().LevelAt(1);
  ASSERT_TRUE(RunUntil([&] { return !LoadingScene::Loading && scene() && scene()->mLevel == second; }, 10));
  EXPECT_EQ(scene()->mUnbuiltReason, "");
  EXPECT_NE(BehaviorWorkflow::Runtime::instance()->mainTrigger(), nullptr);
}

}  // namespace
