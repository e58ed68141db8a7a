#include "engine/core/GameObject.h"
#include "level/workflow/KeyPoint.h"
#include "level/workflow/Runtime.h"
#include "support/EngineTest.h"
#include "tests/level/workflow/ScriptNode.h"

namespace workflowtest {
using BehaviorWorkflow::KeyPoint;
using BehaviorWorkflow::Runtime;
using BehaviorWorkflow::State;
using engine::GameObject;

Journal* ScriptNode::journal = nullptr;

// Builds a map by code the way a template does: every object and component
// first, then the creation hooks in pre-order.
class Script : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ScriptNode::journal = &journal;
  }
  void TearDown() override {
    EngineTest::TearDown();
    ScriptNode::journal = nullptr;
  }
  KeyPoint* NewKeyPoint(const std::string& name) {
    GameObject* o = GameObject::Create(name);
    auto* k = new KeyPoint();
    o->Attach(std::unique_ptr<engine::Component>(k), false);
    pendingRoots.push_back(o);
    return k;
  }
  ScriptNode* Add(engine::Component* parent, const std::string& name, int updatesToFinish = 1) {
    GameObject* o = GameObject::Create(name);
    o->transform()->SetParent(parent->transform());
    auto* n = new ScriptNode();
    n->updatesToFinish = updatesToFinish;
    o->Attach(std::unique_ptr<engine::Component>(n), false);
    return n;
  }
  // Creation hooks of everything made so far; setup happens in the next frame's Start.
  void Build() {
    for (GameObject* root : pendingRoots) root->RunDeferredCreationHooks();
    pendingRoots.clear();
  }
  // Builds, runs the setup frame and plays the trigger; returns the frame it was played in.
  int64_t BuildAndPlay(KeyPoint* k) {
    Build();
    Frames(1);
    k->Play();
    return engine::Time::frameCount();
  }
  Journal journal;
  std::vector<GameObject*> pendingRoots;
};

TEST_F(Script, GraphFollowsObjectsWithNodesAndRegistersInCreationOrder) {
  KeyPoint* first = NewKeyPoint("first");
  ScriptNode* a = Add(first, "a");
  GameObject* scenery = GameObject::Create("scenery");  // no node: cut out with its subtree
  scenery->transform()->SetParent(first->transform());
  ScriptNode* hidden = Add(scenery->transform(), "hidden");
  KeyPoint* second = NewKeyPoint("second");
  Build();
  Runtime* runtime = Runtime::instance();
  EXPECT_EQ(runtime->gameObject()->name(), "__BehaviorWorkflowRuntime__");
  EXPECT_EQ(runtime->mainTrigger(), first);
  EXPECT_EQ(first->next.Get(), second);
  EXPECT_EQ(first->sunNodeCount(), 1);
  runtime->AddTrigger(first);  // a second registration keeps the first place
  EXPECT_EQ(runtime->triggers().size(), 2u);
  EXPECT_EQ(second->next.Get(), nullptr);

  EXPECT_EQ(a->state(), State::idle);
  Frames(1);  // setup before the first updates
  EXPECT_EQ(a->state(), State::ready);
  EXPECT_EQ(first->state(), State::ready);
  EXPECT_EQ(hidden->state(), State::idle);
}

TEST_F(Script, ATriggerWithoutSubNodesCompletesOnItsFirstFrameAndRaisesExit) {
  KeyPoint* k = NewKeyPoint("k");
  int exits = 0;
  k->onExit.Add(this, [&](BehaviorWorkflow::Trigger* t) {
    EXPECT_EQ(t, k);
    ++exits;
  });
  BuildAndPlay(k);
  EXPECT_EQ(Runtime::instance()->active.Get(), k);
  Frames(1);
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(k->state(), State::completed);
  Frames(2);  // further updates of an ended trigger change nothing
  EXPECT_EQ(exits, 1);
}

TEST_F(Script, AChainThatFinishesAtOnceRunsWithinOneFrame) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* parent = Add(k, "parent");
  ScriptNode* child = Add(parent, "child");
  Add(child, "grandchild");
  const int64_t played = BuildAndPlay(k);
  EXPECT_TRUE(journal.Has("parent.OnEnter@" + std::to_string(played)));
  EXPECT_FALSE(journal.Has("child.OnEnter@" + std::to_string(played)));
  Frames(1);
  const std::string f = "@" + std::to_string(played + 1);
  for (const char* n : {"parent", "child", "grandchild"})
    for (const char* hook : {"OnUpdate", "OnExit"}) EXPECT_TRUE(journal.Has(std::string(n) + "." + hook + f)) << n << hook;
  EXPECT_TRUE(journal.Has("child.OnEnter" + f));
  EXPECT_TRUE(journal.Has("grandchild.OnEnter" + f));
  // The trigger sees its tree final in the next frame.
  EXPECT_EQ(k->state(), State::running);
  Frames(1);
  EXPECT_EQ(k->state(), State::completed);
}

TEST_F(Script, PreDependencyReleasesItsNodeInTheSameOrTheNextFrameByTraversalOrder) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* early = Add(k, "early");  // visited before the pre-dependency's subtree
  ScriptNode* pre = Add(k, "pre");
  Add(pre, "preChild");
  ScriptNode* late = Add(k, "late");  // visited after it
  ScriptNode* empty = Add(k, "empty", 0);
  ScriptNode* waitsOnEmpty = Add(k, "waitsOnEmpty");
  early->preDependency = pre;
  late->preDependency = pre;
  waitsOnEmpty->preDependency = empty;
  empty->updatesToFinish = 0;
  const int64_t played = BuildAndPlay(k);
  // A pre-dependency without sub-nodes releases at once, whatever its own state.
  Frames(1);
  EXPECT_TRUE(journal.Has("waitsOnEmpty.OnEnter@" + std::to_string(played + 1)));
  EXPECT_FALSE(journal.Has("waitsOnEmpty.OnUpdate@" + std::to_string(played + 1)));
  // pre completes in frame p+1 and its child runs to its end in the same frame.
  EXPECT_TRUE(journal.Has("preChild.OnExit@" + std::to_string(played + 1)));
  EXPECT_TRUE(journal.Has("late.OnEnter@" + std::to_string(played + 1)));
  EXPECT_FALSE(journal.Has("early.OnEnter@" + std::to_string(played + 1)));
  Frames(1);
  EXPECT_TRUE(journal.Has("early.OnEnter@" + std::to_string(played + 2)));
  EXPECT_TRUE(journal.Has("late.OnUpdate@" + std::to_string(played + 2)));
}

TEST_F(Script, InterruptsOfTypeAnyAndAllClearSubtreesPostOrder) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* a = Add(k, "a");
  ScriptNode* b = Add(k, "b", 3);
  ScriptNode* victimAny = Add(k, "victimAny", 0);
  ScriptNode* sub = Add(victimAny, "sub", 0);
  ScriptNode* victimAll = Add(k, "victimAll", 0);
  victimAny->interrupts = {a, b};
  victimAll->interrupts = {a, b};
  victimAll->interruptType = BehaviorWorkflow::Node::InterruptType::all;
  const int64_t played = BuildAndPlay(k);
  Frames(1);  // a completes; victimAny is reached after a in the traversal
  EXPECT_EQ(victimAny->state(), State::cleared);
  EXPECT_EQ(sub->state(), State::cleared);
  const auto subCleared = std::find(journal.lines.begin(), journal.lines.end(), "sub.OnClear@" + std::to_string(played + 1));
  const auto victimCleared =
      std::find(journal.lines.begin(), journal.lines.end(), "victimAny.OnClear@" + std::to_string(played + 1));
  ASSERT_NE(subCleared, journal.lines.end());
  ASSERT_NE(victimCleared, journal.lines.end());
  EXPECT_LT(subCleared, victimCleared);
  EXPECT_EQ(victimAll->state(), State::running);
  Frames(2);  // b completes at its third update
  EXPECT_EQ(victimAll->state(), State::cleared);
  EXPECT_EQ(journal.Count("victimAny.OnClear@" + std::to_string(played + 1)), 1);
  EXPECT_EQ(journal.Count("sub.OnClear@" + std::to_string(played + 1)), 1);
}

TEST_F(Script, AClearedInterruptNeverInterrupts) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* a = Add(k, "a", 0);
  ScriptNode* victim = Add(k, "victim", 0);
  victim->interrupts = {a};
  BuildAndPlay(k);
  Frames(1);
  a->Clear();
  Frames(3);
  EXPECT_EQ(victim->state(), State::running);
}

TEST_F(Script, PauseLeavesReadyNodesWhichMayStillEnterAndResumeOnlyWakesPaused) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* runner = Add(k, "runner", 0);
  ScriptNode* pre = Add(k, "pre", 0);
  Add(pre, "preSub");  // stays ready while pre runs
  ScriptNode* waiting = Add(k, "waiting", 0);
  waiting->preDependency = pre;
  BuildAndPlay(k);
  Frames(1);
  k->Pause();
  EXPECT_EQ(runner->state(), State::pause);
  EXPECT_EQ(pre->state(), State::pause);
  EXPECT_EQ(waiting->state(), State::ready);
  // Clearing the pre-dependency's subtree (as an interrupt would) releases
  // the waiting node on the next pass, although the trigger is paused.
  pre->Clear();
  Frames(1);
  EXPECT_EQ(waiting->state(), State::running);
  journal.lines.clear();
  k->Resume();
  EXPECT_EQ(runner->state(), State::running);
  EXPECT_EQ(journal.lines, (std::vector<std::string>{"runner.OnResume@" + std::to_string(engine::Time::frameCount())}));
}

TEST_F(Script, ClearingRunsOnClearOnNodesThatNeverEnteredAndTriggerEndClearsTheRest) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* a = Add(k, "a", 0);
  ScriptNode* neverEntered = Add(a, "neverEntered");
  BuildAndPlay(k);
  Frames(1);
  a->Clear();
  EXPECT_EQ(neverEntered->state(), State::cleared);
  EXPECT_EQ(journal.Count("neverEntered.OnClear@" + std::to_string(engine::Time::frameCount())), 1);
  Frames(1);
  EXPECT_EQ(k->state(), State::completed);
}

TEST_F(Script, ATriggerPlayedBeforeSetupEntersNothing) {
  KeyPoint* k = NewKeyPoint("k");
  ScriptNode* a = Add(k, "a");
  Build();
  k->Play();
  EXPECT_EQ(k->state(), State::idle);
  EXPECT_EQ(a->state(), State::idle);
}

TEST_F(Script, TheRuntimeGoesWithItsSceneAndANewOneIsMadeOnUse) {
  engine::Ref<Runtime> first = Runtime::instance();
  engine::DestroyImmediate(first->gameObject());
  EXPECT_FALSE(first);
  Runtime* second = Runtime::instance();
  EXPECT_NE(second, nullptr);
  EXPECT_TRUE(second->triggers().empty());
}
}  // namespace workflowtest
