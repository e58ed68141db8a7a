// The frame's passes call only the hooks a class overrides, however it
// overrides them (publicly, protected, private, in a base between it and
// Behaviour), for classes made by type, by registered name and from a
// template, in creation order across classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace coretest {
namespace {

using engine::GameObject;

std::vector<std::string> gCalls;

struct Named : engine::Behaviour {
  void Awake() override { who = gameObject()->name(); }
  void Note(const char* hook) { gCalls.push_back(who + "." + hook); }
  std::string who;
};
struct UpdateOnly : Named {
  void Update() override { Note("Update"); }
};
struct LateOnlyProtected : Named {
 protected:
  void LateUpdate() override { Note("LateUpdate"); }
};
struct FixedPrivate : Named {
 private:
  void FixedUpdate() override { Note("FixedUpdate"); }
};
struct AllThree : Named {
  void FixedUpdate() override { Note("FixedUpdate"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
};
struct Inherits : UpdateOnly {};  // its base's override
struct None : Named {};

// A registered class, made by name: the registry knows its hooks.
struct RegisteredLate : Named {
  void LateUpdate() override { Note("LateUpdate"); }
};
ENGINE_REGISTER_CLASS(RegisteredLate, engine::Behaviour) {}

static_assert(engine::HooksOf<UpdateOnly>() == engine::kUpdateHook);
static_assert(engine::HooksOf<LateOnlyProtected>() == engine::kLateUpdateHook);
static_assert(engine::HooksOf<FixedPrivate>() == engine::kFixedUpdateHook);
static_assert(engine::HooksOf<AllThree>() == engine::kAllHooks);
static_assert(engine::HooksOf<Inherits>() == engine::kUpdateHook);
static_assert(engine::HooksOf<None>() == 0);
static_assert(engine::HooksOf<engine::Transform>() == 0);

class HookList : public testsupport::EngineTest {
 protected:
  HookList() { useScratchResources_ = true; }
  void SetUp() override {
    EngineTest::SetUp();
    gCalls.clear();
  }
};

TEST_F(HookList, EachPassCallsTheClassesThatOverrideItsHookInCreationOrder) {
  GameObject::Create("all")->AddComponent<AllThree>();
  GameObject::Create("update")->AddComponent<UpdateOnly>();
  GameObject::Create("none")->AddComponent<None>();
  GameObject::Create("late")->AddComponent<LateOnlyProtected>();
  ASSERT_NE(GameObject::Create("registered")->AddComponent("RegisteredLate"), nullptr);
  WriteResource("Late.json", R"({"name": "templated", "components": [{"type": "RegisteredLate"}]})");
  ASSERT_NE(engine::Instantiate("Late"), nullptr);
  GameObject::Create("fixed")->AddComponent<FixedPrivate>();
  GameObject::Create("inherits")->AddComponent<Inherits>();
  Frames(1);  // all start
  gCalls.clear();
  // One frame of 0.02 s holds exactly one fixed step.
  engine::Engine::Current().Step(0.02f);
  EXPECT_EQ(gCalls, (std::vector<std::string>{"all.FixedUpdate", "fixed.FixedUpdate", "all.Update", "update.Update",
                                              "inherits.Update", "all.LateUpdate", "late.LateUpdate",
                                              "registered.LateUpdate", "templated.LateUpdate"}));
}

}  // namespace
}  // namespace coretest
