// A behaviour's active-and-enabled answer, which it keeps beside its enabled
// flag, against the plain rule (enabled, on an object active in the
// hierarchy), after every kind of change and from inside the enable and
// disable hooks those changes run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "support/EngineTest.h"

namespace coretest {
namespace {

using engine::Behaviour;
using engine::GameObject;

// Checks every watched behaviour from its own enable and disable hooks.
struct Watcher final : Behaviour {
  std::vector<Behaviour*>* all = nullptr;
  std::vector<std::string>* wrong = nullptr;
  void OnEnable() override { Check("OnEnable"); }
  void OnDisable() override { Check("OnDisable"); }
  void Check(const std::string& hook) {
    if (!all) return;
    for (Behaviour* b : *all)
      if (b->isActiveAndEnabled() != (b->enabled() && b->gameObject()->activeInHierarchy()))
        wrong->push_back(b->name() + " seen from " + name() + "." + hook);
  }
};

class ActiveAndEnabled : public testsupport::EngineTest {};

TEST_F(ActiveAndEnabled, FollowsTheEnabledFlagAndTheObjectsActivity) {
  std::vector<Behaviour*> all;
  std::vector<std::string> wrong;
  GameObject* root = GameObject::Create("root");
  GameObject* child = GameObject::Create("child");
  GameObject* other = GameObject::Create("other");
  child->transform()->SetParent(root->transform());
  auto watch = [&](GameObject* o) {
    auto* w = o->AddComponent<Watcher>();
    w->all = &all;
    w->wrong = &wrong;
    all.push_back(w);
    return w;
  };
  Watcher* onRoot = watch(root);
  watch(root);
  Watcher* onChild = watch(child);
  watch(other);
  const std::vector<std::pair<std::string, std::function<void()>>> steps = {
      {"root off", [&] { root->SetActive(false); }},
      {"add to an inactive child", [&] { watch(child); }},
      {"child off under an inactive root", [&] { child->SetActive(false); }},
      {"root on, child still off", [&] { root->SetActive(true); }},
      {"child on", [&] { child->SetActive(true); }},
      {"disable one", [&] { onRoot->SetEnabled(false); }},
      {"root off with one disabled", [&] { root->SetActive(false); }},
      {"enable under an inactive root", [&] { onRoot->SetEnabled(true); }},
      {"move the child under an active object", [&] { child->transform()->SetParent(other->transform()); }},
      {"other off", [&] { other->SetActive(false); }},
      {"disable the moved one", [&] { onChild->SetEnabled(false); }},
      {"move the child to the top", [&] { child->transform()->SetParent(nullptr); }},
      {"enable it again", [&] { onChild->SetEnabled(true); }},
      {"root on", [&] { root->SetActive(true); }},
  };
  for (const auto& [what, step] : steps) {
    step();
    for (Behaviour* b : all)
      EXPECT_EQ(b->isActiveAndEnabled(), b->enabled() && b->gameObject()->activeInHierarchy())
          << b->name() << " after " << what;
    EXPECT_TRUE(wrong.empty()) << "in the hooks of " << what << ": " << wrong.front();
    wrong.clear();
  }
  for (Behaviour* b : all) static_cast<Watcher*>(b)->all = nullptr;  // the engine outlives these lists
}

}  // namespace
}  // namespace coretest
