/*
 * Checks when destroyed objects go, in which order their hooks run and what their Refs read
 * afterwards. Destroy() only marks its target, which a pass at the end of the frame releases,
 * while DestroyImmediate() does so within the call. Recorders write entries such as
 * "doomed.OnDestroy@1", the hook followed by the frame number, and run a test's lambda from inside
 * a hook. Refs are taken while the objects live, since they are what can still be asked once an
 * object is gone.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "tests/engine/core/Recorder.h"

namespace coretest {
using engine::GameObject;
using engine::Ref;

class Destroying : public testsupport::EngineTest {
 protected:
  HookLog log;
};

TEST_F(Destroying, ObjectStaysUsableUntilTheEndOfFrameThenItsRefsReadNone) {
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* holder = GameObject::Create("holder");
  doomed->AddComponent<Recorder>(&log);
  Ref<GameObject> ref = doomed;
  bool checkedInsideFrame = false;
  // Given no log, as it is here only to run code in the middle of a frame.
  auto* actor = GameObject::Create("actor")->AddComponent<Recorder>(nullptr);
  actor->onUpdate = [&] {
    // Limits the body to the first frame, the one in which the object is still there.
    if (engine::Time::frameCount() != 1) return;
    engine::Destroy(doomed);
    // Still fully usable in this frame: moved, re-parented, found.
    doomed->transform()->SetPosition({1, 2, 3});
    doomed->transform()->SetParent(holder->transform());
    EXPECT_EQ(GameObject::Find("holder/doomed"), doomed);
    doomed->transform()->SetParent(nullptr);
    EXPECT_EQ(GameObject::Find("doomed"), doomed);
    EXPECT_TRUE(ref);
    checkedInsideFrame = true;
  };
  Frames(1);
  // Without this, a handler that never ran would skip its checks unnoticed.
  EXPECT_TRUE(checkedInsideFrame);
  EXPECT_FALSE(ref);
  EXPECT_EQ(GameObject::Find("doomed"), nullptr);
  EXPECT_TRUE(log.Has("doomed.OnDisable@1"));
  EXPECT_TRUE(log.Has("doomed.OnDestroy@1"));
}

TEST_F(Destroying, TheEndOfFramePassTakesTheSubtreeAsItIsThenChildrenBeforeParents) {
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Recorder>(&log);
  engine::Destroy(parent);
  GameObject* late = GameObject::Create("lateChild");
  late->AddComponent<Recorder>(&log);
  // Attached after Destroy() was called on the parent. The pass looks at the tree as it finds it
  // at the end of the frame, so the child goes too.
  late->transform()->SetParent(parent->transform());
  Frames(1);
  EXPECT_TRUE(log.Before("lateChild.OnDestroy@1", "parent.OnDestroy@1"));
  // All disable hooks come before the first destroy hook.
  EXPECT_TRUE(log.Before("parent.OnDisable@1", "lateChild.OnDestroy@1"));
  EXPECT_EQ(GameObject::Find("lateChild"), nullptr);
}

TEST_F(Destroying, DestroysAskedByDestroyHooksHappenInTheSameFrame) {
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  Ref<GameObject> secondRef = second;
  auto* rec = first->AddComponent<Recorder>(&log);
  rec->onDestroy = [second] { engine::Destroy(second); };
  second->AddComponent<Recorder>(&log);
  // A frame passes first, so the pass under test runs in frame 2. The hook asks for the second
  // object while that pass is under way, and @2 shows that it was not left for frame 3.
  Frames(1);
  engine::Destroy(first);
  Frames(1);
  EXPECT_FALSE(secondRef);
  EXPECT_TRUE(log.Has("second.OnDestroy@2"));
}

TEST_F(Destroying, SelfDestroyFromItsOwnHandlerIsSafe) {
  auto* self = GameObject::Create("self")->AddComponent<Recorder>(&log);
  Ref<Recorder> ref = self;
  self->onUpdate = [self] {
    engine::DestroyImmediate(self->gameObject());
    // The handler is still running inside the object: its memory must stay.
    EXPECT_EQ(self->name(), "self");
  };
  // The second frame runs with the object gone; its destroy hook belongs to frame 1, where the
  // handler asked for it.
  Frames(2);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(log.Has("self.OnDestroy@1"));
}

TEST_F(Destroying, DestroyImmediateRemovesAtOnceAndSingleComponentsCanGo) {
  GameObject* a = GameObject::Create("a");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(a->transform());
  Ref<GameObject> childRef = child;
  auto* rec = a->AddComponent<Recorder>(&log);
  Ref<Recorder> recRef = rec;

  // Destroying a component takes only that component: it stays until the end of the frame, and its
  // object lives on.
  engine::Destroy(rec);
  EXPECT_TRUE(recRef);
  Frames(1);
  EXPECT_FALSE(recRef);
  EXPECT_EQ(a->GetComponent<Recorder>(), nullptr);
  EXPECT_TRUE(a->alive());
  EXPECT_TRUE(log.Has("a.OnDestroy@1"));

  engine::DestroyImmediate(a);
  // No frame has run since the call, so the child went with its parent inside it.
  EXPECT_FALSE(childRef);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  // A Ref made from the old pointer after the release also reads as none.
  EXPECT_EQ(engine::Ref<GameObject>(a), nullptr);
}

TEST_F(Destroying, TimedDestroyWaitsOnScaledTime) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> ref = a;
  engine::Destroy(a, 0.5f);
  engine::Time::SetTimeScale(0);
  // A whole second passes at time scale 0, twice the delay, and none of it counts.
  Seconds(1);
  EXPECT_TRUE(ref);
  engine::Time::SetTimeScale(1);
  // 31 of the 32 frames that make up 0.5 s; the next one completes the delay.
  Seconds(0.5f - kDt);
  EXPECT_TRUE(ref);
  Frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(Destroying, GoingThroughADeadRefThrowsAndIsContained) {
  GameObject* a = GameObject::Create("a");
  Ref<GameObject> ref = a;
  engine::DestroyImmediate(a);
  EXPECT_THROW(ref->name(), engine::NullReferenceError);
  auto* rec = GameObject::Create("user")->AddComponent<Recorder>(&log);
  // The same throw, now inside an Update. The engine catches it and logs an error naming the
  // object, so the frames go on.
  rec->onUpdate = [ref] { (void)ref->name(); };
  Frames(2);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "'user'"));
}

// A destroy hook that moves objects across the edge of the dying tree: what
// leaves it still goes (with its own children), what joins it goes with it,
// and nothing released stays findable.
TEST_F(Destroying, DestroyHooksThatMoveObjectsAcrossTheDyingTreeLeaveNothingReleasedListed) {
  GameObject* root = GameObject::Create("root");
  GameObject* leaver = GameObject::Create("leaver");
  leaver->transform()->SetParent(root->transform());
  leaver->AddComponent<Recorder>(&log);
  GameObject* keeper = GameObject::Create("keeper");
  GameObject* joiner = GameObject::Create("joiner");
  joiner->AddComponent<Recorder>(&log);
  auto* rec = root->AddComponent<Recorder>(&log);
  // Children get their destroy hook before their parent, so the leaver has already had its own
  // when this moves it out. It must be released all the same, along with the child it gains here.
  // The joiner comes in after the tree's disable hooks have run and still has to get both of its
  // own.
  rec->onDestroy = [&] {
    leaver->transform()->SetParent(keeper->transform());
    GameObject::Create("leaverChild")->transform()->SetParent(leaver->transform());
    joiner->transform()->SetParent(root->transform());
  };
  Ref<GameObject> leaverRef = leaver, joinerRef = joiner;
  engine::Destroy(root);
  Frames(1);
  for (const char* name : {"root", "leaver", "leaverChild", "joiner", "keeper/leaver"})
    EXPECT_EQ(GameObject::Find(name), nullptr) << name;
  EXPECT_FALSE(leaverRef);
  EXPECT_FALSE(joinerRef);
  // The keeper was never destroyed, so it must not be left holding a released child.
  EXPECT_EQ(keeper->transform()->childCount(), 0);
  EXPECT_TRUE(log.Has("leaver.OnDestroy@1"));
  EXPECT_TRUE(log.Has("joiner.OnDisable@1"));
  EXPECT_TRUE(log.Has("joiner.OnDestroy@1"));

  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  // Moving the child to the top puts it among the scene's root objects while it is being released,
  // so that list is checked as well as Find().
  parent->AddComponent<Recorder>(nullptr)->onDestroy = [child] { child->transform()->SetParent(nullptr); };
  engine::DestroyImmediate(parent);
  EXPECT_EQ(GameObject::Find("child"), nullptr);
  for (GameObject* r : engine::SceneManager::GetActiveScene()->rootObjects()) EXPECT_NE(r->name(), "child");
}

// A component added while its object's destroy pass runs gets every hook.
TEST_F(Destroying, AComponentAddedDuringTheDestroyPassIsToldItGoes) {
  GameObject* object = GameObject::Create("dying");
  object->AddComponent<Recorder>(nullptr)->onDestroy = [&] { object->AddComponent<Recorder>(&log, "late"); };
  engine::Destroy(object);
  Frames(1);
  // The whole list is compared: the first recorder has no log, so just the late one's hooks
  // appear, all in frame 1 and in their usual order.
  EXPECT_EQ(log.entries, (std::vector<std::string>{"late.Awake@1", "late.OnEnable@1", "late.OnDisable@1",
                                                   "late.OnDestroy@1"}));
}

}  // namespace coretest
