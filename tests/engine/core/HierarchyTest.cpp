/*
 * Checks how transforms, object lookups and by-name messages behave on small object trees. The
 * transform tests set local or world values on a parent and compare what its children report,
 * within a tolerance. The lookup test deactivates one child and watches which Recorder is found.
 * Two registered behaviours then show that messages and type names resolve through base classes,
 * and the last test reads world values before each change so that a stale cache would show.
 */
#include <glm/gtc/epsilon.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"
#include "tests/engine/core/Recorder.h"

namespace coretest {
using engine::GameObject;
using engine::Vector3;

class Hierarchy : public testsupport::EngineTest {};

// True when each component differs by less than 1e-4; rotations leave rounding error, so exact
// equality could fail.
bool Near(const Vector3& a, const Vector3& b) { return glm::all(glm::epsilonEqual(a, b, 1e-4f)); }

TEST_F(Hierarchy, ParentingKeepsWorldPlacementOrLocalValuesAsAsked) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetPosition({10, 0, 0});
  parent->transform()->SetEulerAngles({0, 90, 0});
  parent->transform()->SetLocalScale({2, 2, 2});

  GameObject* kept = GameObject::Create("kept");
  kept->transform()->SetPosition({10, 0, 5});
  // Without a second argument the world placement is kept, so the local values are recomputed: 5 /
  // 2 = 2.5 for the offset and 1 / 2 = 0.5 for the scale.
  kept->transform()->SetParent(parent->transform());
  EXPECT_TRUE(Near(kept->transform()->position(), {10, 0, 5}));
  // Yaw 90 turns local +x toward world -z: world +z offset 5 is local -x 2.5.
  EXPECT_TRUE(Near(kept->transform()->localPosition(), {-2.5f, 0, 0}));
  EXPECT_TRUE(Near(kept->transform()->lossyScale(), {1, 1, 1}));

  GameObject* local = GameObject::Create("local");
  local->transform()->SetLocalPosition({1, 0, 0});
  // Passing false keeps the local values instead. Local (1, 0, 0) doubles to 2 and turns toward
  // world -z, giving (10, 0, -2).
  local->transform()->SetParent(parent->transform(), false);
  EXPECT_TRUE(Near(local->transform()->localPosition(), {1, 0, 0}));
  EXPECT_TRUE(Near(local->transform()->position(), {10, 0, -2}));
  EXPECT_TRUE(Near(local->transform()->InverseTransformPoint({10, 0, -2}), {0, 0, 0}));
}

TEST_F(Hierarchy, SiblingOrderAndEulerRoundTrip) {
  GameObject* p = GameObject::Create("p");
  std::vector<GameObject*> kids;
  for (const char* n : {"a", "b", "c"}) {
    kids.push_back(GameObject::Create(n));
    kids.back()->transform()->SetParent(p->transform());
  }
  // The order a, b, c becomes c, a, b, which puts a at index 1.
  kids[2]->transform()->SetAsFirstSibling();
  EXPECT_EQ(p->transform()->GetChild(0)->name(), "c");
  EXPECT_EQ(kids[0]->transform()->GetSiblingIndex(), 1);
  // An index past the end is clamped to the last place, here 2.
  kids[2]->transform()->SetSiblingIndex(99);
  EXPECT_EQ(p->transform()->GetChild(2)->name(), "c");
  EXPECT_EQ(p->transform()->Find("b"), kids[1]->transform());

  // Angles are expected back in the 0 to 360 range as given: 270 and 350 must not return as -90
  // and -10.
  for (const Vector3 e : {Vector3{30, 45, 60}, Vector3{0, 270, 0}, Vector3{350, 10, 180}}) {
    p->transform()->SetLocalEulerAngles(e);
    EXPECT_TRUE(Near(p->transform()->localEulerAngles(), e)) << e.x << "," << e.y << "," << e.z;
  }
  p->transform()->SetLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(p->transform()->forward(), {1, 0, 0}));
  // No error so far, so the single one counted below comes from the refused cycle.
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
  p->transform()->SetParent(kids[0]->transform());  // a cycle is refused
  EXPECT_EQ(p->transform()->parent(), nullptr);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 1);
}

TEST_F(Hierarchy, LookupsFollowActivityAndHierarchyOrder) {
  GameObject* root = GameObject::Create("root");
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  a->transform()->SetParent(root->transform());
  b->transform()->SetParent(root->transform());
  auto* ra = a->AddComponent<Recorder>(nullptr);
  auto* rb = b->AddComponent<Recorder>(nullptr);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), ra);
  // The default search now skips a and finds b's Recorder; passing true includes a again, and
  // hierarchy order puts it first.
  a->SetActive(false);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(), rb);
  EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), ra);
  EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
  EXPECT_EQ(GameObject::Find("a"), nullptr);  // inactive objects are not found by name
  EXPECT_EQ(GameObject::Find("root/b"), b);
  EXPECT_EQ(GameObject::Find("/b"), nullptr);  // a rooted path starts at a root
  // The upward search begins at the component's own object, so it answers b's transform and not
  // root's.
  EXPECT_EQ(rb->GetComponentInParent<engine::Transform>(), b->transform());
  root->SetTag("MainCamera");
  EXPECT_EQ(GameObject::FindWithTag("MainCamera"), root);
}

class Greeter : public engine::Behaviour {
 public:
  std::vector<std::string> heard;
  void Hello() { heard.push_back("hello"); }
  void Say(const std::string& text) { heard.push_back(text); }
  // Truncates to an integer so that 3.0 is recorded as "3", not "3.000000".
  void Count(float v) { heard.push_back(std::to_string(static_cast<int>(v))); }
};
class LoudGreeter : public Greeter {};

ENGINE_REGISTER_CLASS(Greeter, engine::Behaviour) {
  c.Method("Hello", &Greeter::Hello);
  c.Method("Say", &Greeter::Say);
  c.Method("Count", &Greeter::Count);
}
// Registers no methods of its own; messages to a LoudGreeter resolve through Greeter's entry.
ENGINE_REGISTER_CLASS(LoudGreeter, Greeter) {}

TEST_F(Hierarchy, SendMessageReachesInheritedMethodsByNameAndLogsWithoutReceiver) {
  GameObject* o = GameObject::Create("o");
  auto* g = static_cast<Greeter*>(o->AddComponent("LoudGreeter"));
  ASSERT_NE(g, nullptr);
  o->SendMessage("Hello");
  o->SendMessage("Say", std::string("hi"));
  o->SendMessage("Count", 3.0);
  EXPECT_EQ(g->heard, (std::vector<std::string>{"hello", "hi", "3"}));
  EXPECT_EQ(o->GetComponent("Greeter"), g);
  EXPECT_EQ(o->GetComponent("Behaviour"), g);
  o->SendMessage("Nope");
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "Nope"));
  EXPECT_EQ(o->AddComponent("NoSuchType"), nullptr);
  EXPECT_TRUE(engine::ClassRegistry::Find("LoudGreeter")->IsA("Component"));
}

// World values read (and so cached) before a change above them follow every
// kind of change: an ancestor's move, turn and scale, and a new parent.
TEST_F(Hierarchy, CachedWorldValuesFollowEveryChangeAbove) {
  GameObject* top = GameObject::Create("top");
  GameObject* mid = GameObject::Create("mid");
  GameObject* leaf = GameObject::Create("leaf");
  mid->transform()->SetParent(top->transform(), false);
  leaf->transform()->SetParent(mid->transform(), false);
  leaf->transform()->SetLocalPosition({1, 0, 0});
  engine::Transform* t = leaf->transform();
  EXPECT_TRUE(Near(t->position(), {1, 0, 0}));

  top->transform()->SetLocalPosition({0, 5, 0});
  EXPECT_TRUE(Near(t->position(), {1, 5, 0}));
  mid->transform()->SetLocalEulerAngles({0, 90, 0});
  EXPECT_TRUE(Near(t->position(), {0, 5, -1}));
  EXPECT_TRUE(Near(t->eulerAngles(), {0, 90, 0}));
  top->transform()->SetLocalScale({3, 3, 3});
  EXPECT_TRUE(Near(t->position(), {0, 5, -3}));
  EXPECT_TRUE(Near(t->lossyScale(), {3, 3, 3}));
  // Top's -90 cancels mid's 90, so the leaf's offset of 1 points along +x again, scaled by 3.
  top->transform()->Rotate({0, -90, 0});
  EXPECT_TRUE(Near(t->position(), {3, 5, 0}));

  GameObject* other = GameObject::Create("other");
  other->transform()->SetPosition({-10, 0, 0});
  // Mid keeps its local yaw of 90 but loses top's height and scale: (-10, 0, 0) plus (0, 0, -1).
  mid->transform()->SetParent(other->transform(), false);
  EXPECT_TRUE(Near(t->position(), {-10, 0, -1}));
  EXPECT_TRUE(Near(t->lossyScale(), {1, 1, 1}));
}

}  // namespace coretest
