/*
 * Pins down when behaviour hooks run relative to object creation, activation and the frame loop.
 * The tests attach Recorders that write to a shared HookLog, advance with Frames where time
 * matters, and look up entries such as "a.Start@2", whose number is the frame count at that
 * moment. Enabling and disabling take effect inside the call, so their entries carry the count of
 * the last finished frame.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "tests/engine/core/Recorder.h"

namespace coretest {
using engine::GameObject;

// The log outlives the engine, whose teardown still runs hooks.
class Lifecycle : public testsupport::EngineTest {
 protected:
  HookLog log;
};

TEST_F(Lifecycle, CreationHookRunsInsideAddThenEnableAlsoOnInactiveObjects) {
  GameObject* active = GameObject::Create("a");
  active->AddComponent<Recorder>(&log);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"a.Awake@0", "a.OnEnable@0"}));

  log.entries.clear();
  GameObject* inactive = GameObject::Create("i");
  inactive->SetActive(false);
  // An inactive object still gets Awake from AddComponent, but OnEnable waits until
  // SetActive(true).
  inactive->AddComponent<Recorder>(&log);
  EXPECT_EQ(log.entries, (std::vector<std::string>{"i.Awake@0"}));
  inactive->SetActive(true);
  EXPECT_TRUE(log.Has("i.OnEnable@0"));
}

TEST_F(Lifecycle, StartPrecedesEverythingAndFirstUpdateIsInTheNextFrame) {
  Frames(1);
  GameObject::Create("a")->AddComponent<Recorder>(&log);
  Frames(2);
  // Made between frames: started first thing in frame 2, updated in frame 2.
  EXPECT_TRUE(log.Before("a.Start@2", "a.Update@2"));

  // Made during frame 3's update: Start and LateUpdate in frame 3, Update from frame 4.
  log.entries.clear();
  GameObject* spawner = GameObject::Create("spawner");
  auto* rec = spawner->AddComponent<Recorder>(nullptr);
  rec->onUpdate = [&] {
    // Three frames have already run, so the spawner's first update sees 4; testing for one exact
    // frame keeps later updates from making a second object.
    if (engine::Time::frameCount() == 4) GameObject::Create("late")->AddComponent<Recorder>(&log);
  };
  Frames(2);  // frames 3 and 4; spawner first updates in frame 4
  EXPECT_TRUE(log.Has("late.Start@4"));
  EXPECT_TRUE(log.Has("late.LateUpdate@4"));
  EXPECT_FALSE(log.Has("late.Update@4"));
  Frames(1);
  EXPECT_TRUE(log.Has("late.Update@5"));
}

TEST_F(Lifecycle, DisabledBehaviourGetsNoUpdatesAndTogglesHooks) {
  auto* rec = GameObject::Create("a")->AddComponent<Recorder>(&log);
  Frames(1);
  rec->SetEnabled(false);
  EXPECT_TRUE(log.Has("a.OnDisable@1"));
  log.entries.clear();
  Frames(2);
  EXPECT_TRUE(log.entries.empty());
  rec->SetEnabled(true);
  // One frame before disabling and two after it give 3.
  EXPECT_TRUE(log.Has("a.OnEnable@3"));
}

TEST_F(Lifecycle, ExceptionInAHookIsLoggedWithTheObjectAndTheFrameGoesOn) {
  auto* bad = GameObject::Create("bad")->AddComponent<Recorder>(nullptr);
  bad->onUpdate = [] { throw std::runtime_error("boom"); };
  GameObject::Create("good")->AddComponent<Recorder>(&log);
  Frames(2);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "'bad': boom"));
  // Bad was created before good, so this entry shows that the update pass went on after the throw.
  EXPECT_TRUE(log.Has("good.Update@2"));
  EXPECT_TRUE(log.Has("good.LateUpdate@2"));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndStopsTheirUpdates) {
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>(&log);
  Frames(1);
  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag is untouched; only the parent's makes it inactive in the hierarchy.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_TRUE(log.Has("c.OnDisable@1"));
  log.entries.clear();
  Frames(1);
  EXPECT_TRUE(log.entries.empty());
  // Parenting an active object under an inactive one disables it as well.
  GameObject* other = GameObject::Create("o");
  other->AddComponent<Recorder>(&log);
  other->transform()->SetParent(parent->transform());
  EXPECT_TRUE(log.Has("o.OnDisable@2"));
}

}  // namespace coretest
