// The checks a level map passes before it is played: a sound map passes,
// each fault is named with the map and the node, and the scene refuses to
// play a map that fails them.
#include "level/LevelMapCheck.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "data/ConfigManager.h"
#include "data/TableText.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "level/GameScene.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"
#include "support/EngineTest.h"
#include "tests/level/GameSceneFixture.h"

namespace {

// A 20 x 20 floor around the origin and an island at x = 40 that carry the
// navigation mesh, a mecha and a spring board, and one stage whose nodes are
// the case's.
std::string Map(const std::string& stageNodes, const std::string& more = "") {
  return R"({"name": "map", "children": [
    {"name": "ground", "position": [0, -0.5, 0], "components": [
      {"type": "NavMeshSurface", "fields": {"settings": {"agentRadius": 0.4}}},
      {"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}], "children": [
      {"name": "island", "position": [40, 0, 0], "components": [{"type": "BoxCollider", "fields": {"size": [6, 1, 6]}}]}]},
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
      // The game gives up a spawn off the mesh, and its stage goes on.
      {"SpawnPointsOffTheMesh",
       Map(R"({"name": "above", "position": [2, 0.3, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"]}}]},
              {"name": "away", "position": [30, 0, 0], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"]}}]})"),
       {}},
      {"UnnamedObjectsAreNamedByTheirPlace",
       R"({"name": "", "components": [{"type": "BehaviorWorkflow.SwitchTrigger"}],
           "children": [{"name": "stage", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
             {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait"}]},
             {"name": "", "components": [{"type": "BehaviorWorkflow.SwitchTrigger"}]}]}]})",
       {"node '(the map's root)': its target is not set", "node 'stage': a key point hangs below a node",
        "node 'stage/#1': its target is not set"}},
      {"RowsThatDoNotExist",
       Map(R"({"name": "spawn", "components": [{"type": "BehaviorWorkflow.MonsterSpawn", "fields": {"pool": ["1001", "9999"]}}]},
              {"name": "obstacle", "components": [{"type": "BehaviorWorkflow.ObstacleSpawn", "fields": {"obstacleId": "77"}}]},
              {"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {"stringID": "@999999"}}]},
              {"name": "talk", "components": [{"type": "BehaviorWorkflow.Talk"}]})"),
       {"node 'stage/spawn': the pool names no monster row '9999'", "node 'stage/obstacle': no obstacle row '77'",
        "node 'stage/task': no text '@999999'", "node 'stage/talk': the talk has no line",
        "node 'stage/task': its interrupts name no node that can end while it waits"}},
      {"TargetsNotSet",
       Map(R"({"name": "battery", "components": [{"type": "BehaviorWorkflow.Battery"}]},
              {"name": "switch", "components": [{"type": "BehaviorWorkflow.SwitchTrigger"}]},
              {"name": "animation", "components": [{"type": "BehaviorWorkflow.AnimationObject"}]},
              {"name": "platform", "components": [{"type": "BehaviorWorkflow.MovementPlatform"}]})"),
       {"node 'stage/battery': its target is not set", "node 'stage/battery': its onEnterBattery is not set",
        "node 'stage/switch': its target is not set", "node 'stage/animation': its target is not set",
        "node 'stage/platform': its target is not set"}},
      // Levels that could never be won.
      {"MonstersThatSplitIntoThemselves",
       Map(R"({"name": "spawn", "components": [{"type": "BehaviorWorkflow.MonsterSpawn", "fields": {"pool": ["9002", "9004"]}}]})"),
       {"node 'stage/spawn': monster row '9002' splits into itself: '9002' > '9003' > '9002'",
        "node 'stage/spawn': monster row '9004' splits into itself: '9004' > '9004'"}},
      {"AMonsterThatSplitsIntoTooMany",
       Map(R"({"name": "spawn", "components": [{"type": "BehaviorWorkflow.MonsterSpawn", "fields": {"pool": ["9010"]}}]})"),
       {"node 'stage/spawn': monster row '9010' splits into more than 1000 monsters in all"}},
      {"StepsThatNeverEnd",
       Map(R"({"name": "endless", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": -1}}]},
              {"name": "late", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": 1, "delay": 1e30}}]},
              {"name": "never", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": 2, "interval": 1e39}}]},
              {"name": "slow", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": 362, "delay": 0, "interval": 10}}]},
              {"name": "crowd", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001", "9011"], "amount": 31, "interval": 0}}]},
              {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1e30}}]},
              {"name": "talk", "components": [{"type": "BehaviorWorkflow.Talk", "fields": {"informations": [
                {"duration": 200, "stringID": "@18001"}, {"duration": 1e39, "stringID": "@18001"}]}}]},
              {"name": "chat", "components": [{"type": "BehaviorWorkflow.Talk", "fields": {"informations": [
                {"duration": 2000, "stringID": "@18001"}, {"duration": 2000, "stringID": "@18001"}]}}]})"),
       {"node 'stage/endless': its amount is -1, so it spawns without end, and no interrupt clears it",
        // A time past a day is read as a day.
        "node 'stage/late': its delay and interval over its amount of 1 spawns come to 86400 s, more than the 3600 s "
        "one step of a level may hold it, and no interrupt cuts it short",
        "node 'stage/never': its delay and interval over its amount of 2 spawns come to 86400 s",
        "node 'stage/slow': its delay and interval over its amount of 362 spawns come to 3610 s, more than the 3600 s",
        "node 'stage/crowd': its amount of 31 spawns makes more than 1000 monsters in all",
        "node 'stage/wait': its waitingSeconds is 86400 s, more than the 3600 s",
        "node 'stage/talk': its lines' durations come to 86600 s, more than the 3600 s",
        "node 'stage/chat': its lines' durations come to 4000 s, more than the 3600 s"}},
      // What an interrupt can clear may last as long as it likes; a spawn
      // at its bounds, or one that plans none, ends.
      {"StepsThatEnd",
       Map(R"({"name": "endless", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": -1,
                  "interrupts": [{"ref": "stage/timer", "type": "BehaviorWorkflow.Dependency"}]}}]},
              {"name": "timer", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 3600}}]},
              {"name": "hold", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "interrupts": [{"ref": "stage/timer", "type": "BehaviorWorkflow.Dependency"}]}}], "children": [
                {"name": "long", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1e30}}]}]},
              {"name": "none", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": -5, "interval": 1e30}}]},
              {"name": "most", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["9011"], "amount": 30, "delay": 0.5, "interval": 0.5}}]},
              {"name": "talk", "components": [{"type": "BehaviorWorkflow.Talk", "fields": {"informations": [
                {"duration": 150, "stringID": "@18001"}, {"duration": -1e30, "stringID": "@18001"}]}}]})"),
       {}},
      {"WalkTargetsThatCannotBeReached",
       Map(R"({"name": "near", "position": [5, 0, 5], "components": [{"type": "BehaviorWorkflow.ComeHere"}]},
              {"name": "island", "position": [40, 0, 0], "components": [{"type": "BehaviorWorkflow.ComeHere"}]},
              {"name": "void", "position": [0, 0, 70], "components": [{"type": "BehaviorWorkflow.ComeHere"}]})"),
       {"node 'stage/island': no walk on the navigation mesh leads to it from its stage 'stage'",
        "node 'stage/void': it or its stage 'stage' stands off the navigation mesh"}},
      // One that is no terminus lets go only once the hero is near it.
      {"WalkTargetsTheHeroNeverComesNear",
       Map(R"({"name": "high", "position": [5, 1.5, 5], "components": [{"type": "BehaviorWorkflow.ComeHere",
                "fields": {"isTerminus": false}}]},
              {"name": "low", "position": [5, 0.5, -5], "components": [{"type": "BehaviorWorkflow.ComeHere",
                "fields": {"isTerminus": false}}]},
              {"name": "end", "position": [-5, 1.5, 5], "components": [{"type": "BehaviorWorkflow.ComeHere"}]})"),
       {"node 'stage/high': the hero, on the navigation mesh, never comes within 1 m of it"}},
      // A switch is hit by a shot from where the hero stands: its stage, or a
      // place the stage walks it to; obstacles, standing from the level's
      // start, from any stage. An obstacle an interrupt can clear need not be broken.
      {"ShotTargetsNoShotReaches",
       Map(R"({"name": "buried", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
                "target": {"ref": "buried", "type": "InteractiveSwitchTrigger"}}}]},
              {"name": "open", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
                "target": {"ref": "open", "type": "InteractiveSwitchTrigger"}}}]},
              {"name": "round", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
                "target": {"ref": "behindWall", "type": "InteractiveSwitchTrigger"}}}]},
              {"name": "walk", "position": [7, 0, 9.5], "components": [{"type": "BehaviorWorkflow.ComeHere"}]},
              {"name": "buriedCrates", "position": [0, -5, 6], "components": [{"type": "BehaviorWorkflow.ObstacleSpawn"}]},
              {"name": "crates", "position": [2, 0, 6], "components": [{"type": "BehaviorWorkflow.ObstacleSpawn"}]},
              {"name": "crateOnTheWall", "position": [0, 6.3, 8], "components": [{"type": "BehaviorWorkflow.ObstacleSpawn"}]},
              {"name": "guardedCrates", "position": [0, -5, 6], "components": [{"type": "BehaviorWorkflow.ObstacleSpawn",
                "fields": {"interrupts": [{"ref": "stage/walk", "type": "BehaviorWorkflow.Dependency"}]}}]})",
           R"(,
    {"name": "buried", "template": "Entities/MapElement/Interactive/Sponge", "position": [0, -5, 6], "scale": [10, 10, 10]},
    {"name": "open", "template": "Entities/MapElement/Interactive/Sponge", "position": [0, 1.2, 6], "scale": [10, 10, 10]},
    {"name": "wall", "position": [0, 3, 8], "components": [{"type": "BoxCollider", "fields": {"size": [8, 6, 0.5]}}]},
    {"name": "behindWall", "template": "Entities/MapElement/Interactive/Sponge", "position": [0, 1.2, 9], "scale": [10, 10, 10]})"),
       {"node 'stage/buried': no shot from where the hero stands in its stage 'stage' before it ends reaches its target "
        "'buried'",
        "node 'stage/buriedCrates': no shot from where the hero stands in any stage reaches the place its obstacles stand"}},
      // A switch's own collider must lie on a layer the hero's bullets meet:
      // they pass the hero's and the bombs'.
      {"SwitchTargetsNoBulletMeets",
       Map(R"({"name": "hero", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
                "target": {"ref": "onTheHerosLayer", "type": "InteractiveSwitchTrigger"}}}]},
              {"name": "bomb", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
                "target": {"ref": "onTheBombsLayer", "type": "InteractiveSwitchTrigger"}}}]},
              {"name": "monster", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
                "target": {"ref": "onTheMonstersLayer", "type": "InteractiveSwitchTrigger"}}}]})",
           R"(,
    {"name": "onTheHerosLayer", "template": "Entities/MapElement/Interactive/Sponge", "layer": 9, "position": [0, 1.2, 6], "scale": [10, 10, 10]},
    {"name": "onTheBombsLayer", "template": "Entities/MapElement/Interactive/Sponge", "layer": 10, "position": [2, 1.2, 6], "scale": [10, 10, 10]},
    {"name": "onTheMonstersLayer", "template": "Entities/MapElement/Interactive/Sponge", "layer": 8, "position": [-2, 1.2, 6], "scale": [10, 10, 10]})"),
       {"node 'stage/hero': its target 'onTheHerosLayer' carries no collider the hero's bullets meet (they pass "
        "triggers and layers 9 and 10)",
        "node 'stage/bomb': its target 'onTheBombsLayer' carries no collider the hero's bullets meet"}},
      // A spawn's monsters walk to the hero or are shot where they stand:
      // the island is 40 m off, in a bullet's reach unless a wall stands in
      // the way; one an interrupt clears need not be met.
      {"SpawnsWhoseMonstersTheHeroMeets",
       Map(R"({"name": "floor", "position": [5, 0, 5], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"]}}]},
              {"name": "island", "position": [40, 0, 0], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"]}}]})"),
       {}},
      {"ASpawnOnAnIslandBehindAWall",
       Map(R"({"name": "island", "position": [40, 0, 0], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"]}}]},
              {"name": "guarded", "position": [40, 0, 0], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "interrupts": [{"ref": "stage/timer", "type": "BehaviorWorkflow.Dependency"}]}}]},
              {"name": "timer", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 60}}]})",
           R"(,
    {"name": "wall", "position": [20, 3, 0], "components": [{"type": "BoxCollider", "fields": {"size": [1, 10, 10]}}]})"),
       {"node 'stage/island': its monsters can neither walk on the navigation mesh to its stage 'stage' nor be shot "
        "from where the hero stands there before it ends (50 m at most)"}},
      {"ANodeThatWaitsOnItself",
       Map(R"({"name": "a", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "preDependency": {"ref": "stage/a", "type": "BehaviorWorkflow.Dependency"}}}], "children": [
                {"name": "b", "components": [{"type": "BehaviorWorkflow.Wait"}]}]})"),
       {"node 'stage/a': it waits on itself through its pre-dependency: 'stage/a' > 'stage/a/b' > 'stage/a'"}},
      {"ANodeThatWaitsOnALaterStage",
       Map(R"({"name": "b", "components": [{"type": "BehaviorWorkflow.Wait"}], "children": [
                {"name": "c", "components": [{"type": "BehaviorWorkflow.Wait"}]}]})",
           R"(, {"name": "early", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
                {"name": "a", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                  "preDependency": {"ref": "stage/b", "type": "BehaviorWorkflow.Dependency"}}}]}]})"),
       {"node 'early/a': it waits on itself through its pre-dependency: 'early/a' > 'stage/b/c' > 'stage/b' > "
        "'early' > 'early/a'"}},
      // A wait on nothing below, and a loop an interrupt can clear, may end.
      {"WaitsThatCanEnd",
       Map(R"({"name": "a", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "preDependency": {"ref": "stage/a", "type": "BehaviorWorkflow.Dependency"}}}]},
              {"name": "b", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "preDependency": {"ref": "stage/b", "type": "BehaviorWorkflow.Dependency"},
                "interrupts": [{"ref": "stage/a", "type": "BehaviorWorkflow.Dependency"}]}}], "children": [
                {"name": "c", "components": [{"type": "BehaviorWorkflow.Wait"}]}]})"),
       {}},
      // An interrupt whose node enters only once the loop is done never clears it.
      {"ALoopWhoseInterruptWaitsOnIt",
       Map(R"({"name": "a", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "preDependency": {"ref": "stage/a", "type": "BehaviorWorkflow.Dependency"},
                "interrupts": [{"ref": "stage/never", "type": "BehaviorWorkflow.Dependency"}]}}], "children": [
                {"name": "b", "components": [{"type": "BehaviorWorkflow.Wait"}]}]},
              {"name": "never", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {
                "preDependency": {"ref": "stage/a", "type": "BehaviorWorkflow.Dependency"}}}]})"),
       {"node 'stage/a': it waits on itself through its pre-dependency: 'stage/a' > 'stage/a/b' > 'stage/a'"}},
      // With "all", every named node must be able to complete.
      {"AnEndlessSpawnThatNeedsEveryInterrupt",
       Map(R"({"name": "endless", "position": [2, 0, 2], "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
                "fields": {"pool": ["1001"], "amount": -1, "interruptType": "all", "interrupts": [
                  {"ref": "stage/timer", "type": "BehaviorWorkflow.Dependency"},
                  {"ref": "stage/task", "type": "BehaviorWorkflow.Dependency"}]}}]},
              {"name": "timer", "components": [{"type": "BehaviorWorkflow.Wait"}]},
              {"name": "task", "components": [{"type": "BehaviorWorkflow.Task", "fields": {"stringID": "@18003",
                "interrupts": [{"ref": "stage/timer", "type": "BehaviorWorkflow.Dependency"}]}}]})"),
       {"node 'stage/endless': its amount is -1, so it spawns without end, and no interrupt clears it"}},
      {"TargetsWithoutWhatTheNodeUses",
       Map(R"({"name": "mecha", "components": [{"type": "BehaviorWorkflow.EnterMecha", "fields": {"target": {"ref": "crate"}}}]},
              {"name": "jump", "components": [{"type": "BehaviorWorkflow.SpringBoard", "fields": {"target": {"ref": "crate"}}}]})"),
       {"node 'stage/mecha': the mecha has no seat \"player\"", "node 'stage/jump': the spring board has no animator"}},
  };
}

// Monster rows of the cases: 9002 and 9003 split into each other, 9004 into itself, and
// 9010 into 32 of 9011, each of which splits into 32 of 9012.
std::vector<std::string> MonsterRows() {
  const auto row = [](const std::string& key, const std::string& split, const std::string& hp) {
    return key + "%^%Entities/Monster/slime%^%" + split + "%^%1%^%0.6%^%false%^%slime%^%%^%" + hp +
           "%^%5%^%1.5%^%1.2";
  };
  const auto times = [](int n, const std::string& key) {
    std::string list;
    for (int i = 0; i < n; ++i) list += (i ? "," : "") + key;
    return list;
  };
  return {row("9002", "9003", "30"), row("9003", "9002", "30"), row("9004", "9004", "30"),
          row("9010", times(32, "9011"), "30"), row("9011", times(32, "9012"), "30"), row("9012", "", "30")};
}

class LevelMapCheckCase : public testsupport::EngineTest, public ::testing::WithParamInterface<CheckCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ConfigManager::Initialize();
    std::string rows = ConfigManager::GetConfigText("MonsterTemplate");
    for (const std::string& row : MonsterRows()) rows += std::string(TableText::kRecordSeparator) + row;
    MonsterTemplate::SetSerializeCsv(rows);
  }
};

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

// It is passed over as a win would pass it, with one error naming the level,
// the map, the node and its fields, and the next level is built in its place.
TEST_F(RefusedMap, IsSkippedToTheNextLevelAndTheErrorNamesIt) {
  Frames(1);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1) << ErrorLines();
  EXPECT_NE(ErrorLines().find("level 1 (map 'Maps/Level01') cannot be built: level map 'Maps/Level01', node "
                              "'stage/battery': its target is not set; level map 'Maps/Level01', node "
                              "'stage/battery': its onEnterBattery is not set; skipped to level 2"),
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

// As the game reaches a level: through the loading scene, whose change is
// still closing when the scene starts and passes the level over.
class RefusedMapThroughTheLoadingScene : public RefusedMap {
 protected:
  void Load() override { LoadingScene::GotoScene("GameScene", "LoadingScene"); }
};

TEST_F(RefusedMapThroughTheLoadingScene, LoadsTheNextLevelWithoutATouch) {
  const Level* second = LevelManager::instance().LevelAt(1);
  ASSERT_TRUE(RunUntil([&] { return !LoadingScene::Loading && scene() && scene()->mLevel == second; }, 10))
      << ErrorLines();
  EXPECT_EQ(LevelManager::instance().levelIndex(), 1);
  EXPECT_EQ(scene()->mUnbuiltReason, "");
  EXPECT_NE(BehaviorWorkflow::Runtime::instance()->mainTrigger(), nullptr);
}

// A level that can never be won is refused as it is built, and passed over
// as one that cannot be built.
class UnwinnableMapThroughTheLoadingScene : public GameSceneFixture {
 protected:
  UnwinnableMapThroughTheLoadingScene()
      : GameSceneFixture(Map(R"({"name": "spawn", "components": [{"type": "BehaviorWorkflow.MonsterSpawn",
          "fields": {"pool": ["1001"], "amount": -1}}]})")) {}
  void Load() override { LoadingScene::GotoScene("GameScene", "LoadingScene"); }
};

TEST_F(UnwinnableMapThroughTheLoadingScene, IsRefusedWithTheNodeNamedAndSkipped) {
  const Level* second = LevelManager::instance().LevelAt(1);
  ASSERT_TRUE(RunUntil([&] { return !LoadingScene::Loading && scene() && scene()->mLevel == second; }, 10))
      << ErrorLines();
  EXPECT_NE(ErrorLines().find("level map 'Maps/Level01', node 'stage/spawn': its amount is -1"), std::string::npos)
      << ErrorLines();
  EXPECT_NE(ErrorLines().find("level 1 (map 'Maps/Level01') cannot be built"), std::string::npos) << ErrorLines();
}

// The shipped garden map with one of its values changed, played as the
// first level: a value the script could never finish with refuses the
// level as it is built, naming the node and the field, and the level is
// passed over; what the game gives up on its own leaves the level to play.
struct GardenCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> edits;  // text replaced in the map
  std::string refusal;  // what follows the map's name in the refusal; empty: the level is played
};

std::string Garden(const std::vector<std::pair<std::string, std::string>>& edits) {
  std::ifstream in(engine::DefaultResourcesPath() / "Maps" / "Level02.json");
  std::string map((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (const auto& [from, to] : edits) {
    const size_t at = map.find(from);
    if (at == std::string::npos) return "";  // the test fails on the empty map
    map.replace(at, from.size(), to);
  }
  return map;
}

const std::string kFirstSpawn = R"("delay": 0.5, "interval": 1.5, "upperLimit": 2, "amount": 3)";
const std::string kTaskInterrupts = R"("interrupts": [{"ref": "KeyPoint02/spawn", "type": "BehaviorWorkflow.Dependency"}])";
// A collider between the third stage's place and the sponge, from the ground to above the camera.
const std::string kGate = R"({"name": "gate",)";
const std::string kScreen = R"( "position": [0, 3, 30],
    "components": [{"type": "BoxCollider", "fields": {"size": [8, 8, 0.2]}}]}, {"name": "gate",)";

// Pictures at the largest size of 65 check points a side, each projected on
// the garden's east wall as its own picture is.
const std::string kSun = R"({"name": "sun",)";
std::string Pictures(int count) {
  std::string pictures;
  for (int i = 0; i < count; ++i)
    pictures += fmt::format(R"({{"name": "picture{}", "position": [5.5, 1.6, {}], "rotation": [0, 90, 0],
      "components": [{{"type": "SplatDecalProjection", "fields": {{"splatSize": 2.08, "key": "1001",
        "ghost": ["Maps/Pictures/flower_ghost"], "decal": ["Maps/Pictures/flower"]}}}}]}}, )",
                            i, 10 + 8 * i);
  return pictures;
}

class GardenMap : public GameSceneFixture, public ::testing::WithParamInterface<GardenCase> {
 protected:
  GardenMap() : GameSceneFixture(Garden(GetParam().edits)) {}
  void Load() override { LoadingScene::GotoScene("GameScene", "LoadingScene"); }
};

TEST_P(GardenMap, IsRefusedAtBuildOnlyForAValueItsScriptCannotFinishWith) {
  const GardenCase& c = GetParam();
  const std::string refused = "level map 'Maps/Level01'" + c.refusal;
  if (c.refusal.empty()) {
    ASSERT_TRUE(RunUntil([&] { return !LoadingScene::Loading && scene(); }, 10));
    EXPECT_EQ(scene()->mUnbuiltReason, "") << ErrorLines();
    EXPECT_EQ(ErrorLines().find("level map"), std::string::npos) << ErrorLines();
    EXPECT_EQ(LevelManager::instance().levelIndex(), 0);
    return;
  }
  const Level* second = LevelManager::instance().LevelAt(1);
  ASSERT_TRUE(RunUntil([&] { return !LoadingScene::Loading && scene() && scene()->mLevel == second; }, 10))
      << ErrorLines();
  EXPECT_NE(ErrorLines().find(refused), std::string::npos) << ErrorLines();
  EXPECT_NE(ErrorLines().find("level 1 (map 'Maps/Level01') cannot be built"), std::string::npos) << ErrorLines();
  EXPECT_EQ(scene()->mUnbuiltReason, "");
}

INSTANTIATE_TEST_SUITE_P(
    Values, GardenMap,
    ::testing::Values(
        GardenCase{"AsShipped", {}, ""},
        GardenCase{"EndlessFirstSpawn",
                   {{kFirstSpawn, R"("delay": 0.5, "interval": 1.5, "upperLimit": 2, "amount": -1)"}},
                   ", node 'KeyPoint02/spawn': its amount is -1, so it spawns without end, and no interrupt clears it"},
        GardenCase{"FirstSpawnDelayedForAges",
                   {{kFirstSpawn, R"("delay": 1e30, "interval": 1.5, "upperLimit": 2, "amount": 3)"}},
                   ", node 'KeyPoint02/spawn': its delay and interval over its amount of 3 spawns come to 86403 s"},
        GardenCase{"AWaitOfAges", {{R"("waitingSeconds": 1})", R"("waitingSeconds": 1e30})"}},
                   ", node 'KeyPoint04/spawn/rest': its waitingSeconds is 86400 s"},
        GardenCase{"TheSpongeOutOfReach", {{R"("position": [0, 1.2, 33])", R"("position": [0, -50, 33])"}},
                   ", node 'KeyPoint03/switch': no shot from where the hero stands in its stage 'KeyPoint03' before it "
                   "ends reaches its target 'sponge' (50 m at most)"},
        // In clear sight, but beyond where a bullet ends.
        GardenCase{"TheSpongeInSightButFarAway", {{R"("position": [0, 1.2, 33])", R"("position": [0, 60, 400])"}},
                   ", node 'KeyPoint03/switch': no shot from where the hero stands in its stage 'KeyPoint03' before it "
                   "ends reaches its target 'sponge'"},
        // A screen hides the sponge from the stage; only the walk through the
        // gate it opens sees it. On the hero's own layer the bullets pass it.
        GardenCase{"TheSpongeSeenOnlyFromTheWalkItOpens", {{kGate, R"({"name": "screen", "layer": 2,)" + kScreen}},
                   ", node 'KeyPoint03/switch': no shot from where the hero stands in its stage 'KeyPoint03' before it "
                   "ends reaches its target 'sponge'"},
        GardenCase{"TheSpongeSeenThroughAPaneOnTheHerosLayer", {{kGate, R"({"name": "pane", "layer": 9,)" + kScreen}},
                   ""},
        // Interrupts count only where their node can complete while the node waits.
        GardenCase{"AnEndlessSpawnThatOnlyItselfInterrupts",
                   {{kFirstSpawn, R"("delay": 0.5, "interval": 1.5, "upperLimit": 2, "amount": -1,
                       "interrupts": [{"ref": "KeyPoint02/spawn", "type": "BehaviorWorkflow.Dependency"}])"}},
                   ", node 'KeyPoint02/spawn': its amount is -1, so it spawns without end, and no interrupt clears it"},
        GardenCase{"AnEndlessSpawnThatOnlyTheTaskItEndsInterrupts",
                   {{kFirstSpawn, R"("delay": 0.5, "interval": 1.5, "upperLimit": 2, "amount": -1,
                       "interrupts": [{"ref": "KeyPoint02/task", "type": "BehaviorWorkflow.Dependency"}])"}},
                   ", node 'KeyPoint02/spawn': its amount is -1, so it spawns without end, and no interrupt clears it"},
        GardenCase{"AWaitOfAgesThatOnlyItselfInterrupts",
                   {{R"("waitingSeconds": 1})", R"("waitingSeconds": 1e30,
                       "interrupts": [{"ref": "KeyPoint04/spawn/rest", "type": "BehaviorWorkflow.Dependency"}]})"}},
                   ", node 'KeyPoint04/spawn/rest': its waitingSeconds is 86400 s"},
        GardenCase{"ATaskWithoutInterrupts", {{kTaskInterrupts, R"("interrupts": [])"}},
                   ", node 'KeyPoint02/task': its interrupts name no node that can end while it waits, so the task "
                   "never ends"},
        GardenCase{"ATaskThatOnlyItselfInterrupts",
                   {{kTaskInterrupts, R"("interrupts": [{"ref": "KeyPoint02/task", "type": "BehaviorWorkflow.Dependency"}])"}},
                   ", node 'KeyPoint02/task': its interrupts name no node that can end while it waits"},
        // A crawl reads as the least speed a stage may set, at which the walk fits.
        GardenCase{"ACrawlReadsAsTheLeastSpeed", {{R"("speed": 4})", R"("speed": 1e-6})"}}, ""},
        GardenCase{"CratesUnderTheGround", {{R"("crates", "position": [-1.5, 0, 4])", R"("crates", "position": [-1.5, -50, 4])"}},
                   ", node 'KeyPoint02/crates': no shot from where the hero stands in any stage reaches the place its obstacles stand"},
        GardenCase{"AWalkAboveTheGroundThatIsNoTerminus",
                   {{R"("walkThrough", "position": [0, 0, 9])", R"("walkThrough", "position": [0, 1.5, 9])"},
                    {R"("isTerminus": true)", R"("isTerminus": false)"}},
                   ", node 'KeyPoint03/switch/open/walkThrough': the hero, on the navigation mesh, never comes within 1 m"},
        GardenCase{"ASpawnPointAboveTheMesh",
                   {{R"("spawn", "position": [0, 0, 6])", R"("spawn", "position": [0, 0.3, 6])"}},
                   ""},
        // Read as the largest its grid of check points covers.
        GardenCase{"APictureOfAHugeSize", {{R"("splatSize": 0.15)", R"("splatSize": 1e30)"}}, ""},
        // Its pictures hold at most 10,000 in all: the garden's own (25) and two at the largest size.
        GardenCase{"TwoMorePicturesAtTheLargestSize", {{kSun, Pictures(2) + kSun}}, ""},
        GardenCase{"ThreeMorePicturesAtTheLargestSize", {{kSun, Pictures(3) + kSun}},
                   ": its pictures need 12700 check points in all, more than the 10000 a map may hold"}),
    [](const ::testing::TestParamInfo<GardenCase>& info) { return std::string(info.param.name); });

// A spawn point off the mesh is given up by the game: its stage ends, and
// the level is won.
class SpawnAboveTheMesh : public GameSceneFixture {
 protected:
  SpawnAboveTheMesh()
      : GameSceneFixture(Map(R"({"name": "spawn", "position": [2, 0.3, 2], "components": [
            {"type": "BehaviorWorkflow.MonsterSpawn", "fields": {"pool": ["1001"], "amount": 3}}]},
          {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1}}]})")) {}
  void BeforeLoad() override { QuietHome(); }
};

TEST_F(SpawnAboveTheMesh, IsGivenUpAndTheLevelIsWon) {
  ASSERT_EQ(scene()->mUnbuiltReason, "") << ErrorLines();
  TapScreen();
  ASSERT_TRUE(scene()->mIsGamePlay);
  EXPECT_TRUE(RunUntil([&] { return Find("GameSceneResult") != nullptr; }, 20)) << ErrorLines();
  EXPECT_NE(ErrorLines().find("monster spawn 'spawn' stands off the navigation mesh and spawns nothing"),
            std::string::npos)
      << ErrorLines();
}

// A script the checks cannot refuse (a switch within a shot's reach that
// no one shoots) never ends: once the level has run past what its script
// can need, that is said, once.
class EndlessScript : public GameSceneFixture {
 protected:
  EndlessScript()
      : GameSceneFixture(Map(R"({"name": "switch", "components": [{"type": "BehaviorWorkflow.SwitchTrigger", "fields": {
            "target": {"ref": "open", "type": "InteractiveSwitchTrigger"}}}]})",
                             R"(,
    {"name": "open", "template": "Entities/MapElement/Interactive/Sponge", "position": [0, 1.2, 6], "scale": [10, 10, 10]})")) {}
  void BeforeLoad() override { QuietHome(); }
  int Overruns() const {
    int count = 0;
    for (const engine::LogLine& line : log_->lines())
      count += line.level == engine::LogLevel::Warning && line.text.find("without ending, past") != std::string::npos;
    return count;
  }
};

TEST_F(EndlessScript, IsSaidOnceWhenItRunsPastWhatItsScriptCanNeed) {
  ASSERT_EQ(scene()->mUnbuiltReason, "") << ErrorLines();
  TapScreen();
  ASSERT_TRUE(scene()->mIsGamePlay);
  // One stage: 60 s.
  EXPECT_FALSE(RunUntil([&] { return Overruns() > 0; }, 55));
  ASSERT_TRUE(RunUntil([&] { return Overruns() > 0; }, 10));
  // Both figures as compared: the run just past the budget.
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "level 1 (map 'Maps/Level01') has run 60.0"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, " s of game time without ending, past the 60 s its script can need"));
  EXPECT_FALSE(log_->Contains(engine::LogLevel::Warning, "has run 60 s"));
  Seconds(30);
  EXPECT_EQ(Overruns(), 1);
}

}  // namespace
