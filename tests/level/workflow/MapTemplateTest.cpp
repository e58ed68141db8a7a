/*
 * Plays a whole level map, written as JSON, through the engine's own template loading, so names,
 * references and fields are resolved from data rather than set in code. The fixture writes the map
 * as a scratch resource and the test instantiates it, checks the trigger chain, then steps frames
 * one at a time. Node states are read between steps, so each expectation depends on the exact
 * number of frames run before it.
 */
#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "level/workflow/KeyPoint.h"
#include "level/workflow/Runtime.h"
#include "support/EngineTest.h"
#include "tests/level/workflow/ScriptNode.h"

namespace workflowtest {
using BehaviorWorkflow::State;

// Makes the type name "ScriptNode" in the map resolvable and lets the map set updatesToFinish.
ENGINE_REGISTER_CLASS(ScriptNode, BehaviorWorkflow::Dependency) {
  c.Field("updatesToFinish", &ScriptNode::updatesToFinish, {0, 1000, 1});
}

// A level map as data: two stages, authored interrupts and pre-dependencies.
constexpr const char* kMap = R"({
  "name": "map",
  "children": [
    {"name": "stage1", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "spawn", "components": [{"type": "ScriptNode", "fields": {"updatesToFinish": 2}}], "children": [
        {"name": "talk", "components": [{"type": "ScriptNode"}]}
      ]},
      {"name": "guard", "components": [{"type": "ScriptNode", "fields": {
        "updatesToFinish": 0,
        "interrupts": [{"ref": "stage1/spawn/talk", "type": "ScriptNode"}]}}]},
      {"name": "after", "components": [{"type": "ScriptNode", "fields": {
        "preDependency": {"ref": "stage1/spawn", "type": "BehaviorWorkflow.Dependency"}}}]},
      {"name": "scenery", "children": [{"name": "hidden", "components": [{"type": "ScriptNode"}]}]}
    ]},
    {"name": "waypoint", "components": [{"type": "BehaviorWorkflow.KeyPoint"}]},
    {"name": "stage3", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "last", "components": [{"type": "ScriptNode", "fields": {"interruptType": "all"}}]}
    ]}
  ]
})";

class MapTemplate : public testsupport::EngineTest {
 protected:
  // Set in the constructor because EngineTest::SetUp runs later and must already see it.
  MapTemplate() { useScratchResources_ = true; }
  void SetUp() override {
    EngineTest::SetUp();
    ScriptNode::journal = &journal;
    WriteResource("Maps/Test.json", kMap);
  }
  void TearDown() override {
    // The base teardown goes first, so the shared static pointer stays valid for nodes that still
    // exist during it.
    EngineTest::TearDown();
    ScriptNode::journal = nullptr;
  }
  template <typename T>
  T* On(engine::GameObject* root, const std::string& path) {
    // The path is relative to root and must exist, since the result of Find is dereferenced
    // directly.
    return root->transform()->Find(path)->gameObject()->GetComponent<T>();
  }
  Journal journal;
};

TEST_F(MapTemplate, AMapBuildsItsTriggerChainAndRunsItsScript) {
  engine::GameObject* map = engine::Instantiate("Maps/Test");
  ASSERT_NE(map, nullptr);
  auto* runtime = BehaviorWorkflow::Runtime::instance();
  auto* stage1 = On<BehaviorWorkflow::KeyPoint>(map, "stage1");
  auto* waypoint = On<BehaviorWorkflow::KeyPoint>(map, "waypoint");
  ASSERT_EQ(runtime->mainTrigger(), stage1);
  EXPECT_EQ(stage1->next.Get(), waypoint);
  EXPECT_EQ(waypoint->sunNodeCount(), 0);
  // The three are spawn, guard and after; talk counts under spawn.
  EXPECT_EQ(stage1->sunNodeCount(), 3);  // scenery and what it holds are not part of the graph
  auto* last = On<ScriptNode>(map, "stage3/last");
  EXPECT_EQ(last->interruptType, BehaviorWorkflow::Node::InterruptType::all);

  Frames(1);  // setup
  EXPECT_EQ(On<ScriptNode>(map, "stage1/scenery/hidden")->state(), State::idle);
  stage1->Play();
  Frames(1);  // spawn's first update
  EXPECT_EQ(On<ScriptNode>(map, "stage1/guard")->state(), State::running);
  Frames(1);  // spawn completes, talk enters and completes at once, guard is interrupted
  EXPECT_EQ(On<ScriptNode>(map, "stage1/spawn/talk")->state(), State::completed);
  EXPECT_EQ(On<ScriptNode>(map, "stage1/guard")->state(), State::cleared);
  // Its pre-dependency ended with talk in this same frame, and after is visited later than spawn,
  // so it enters without losing a frame.
  EXPECT_EQ(On<ScriptNode>(map, "stage1/after")->state(), State::running);
  int exits = 0;
  stage1->onExit.Add(this, [&](BehaviorWorkflow::Trigger*) { ++exits; });
  // One frame lets after finish, the next lets the stage see its whole tree ended and exit.
  Frames(2);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

}  // namespace workflowtest
