// One template naming every registered creatable component type, built from
// the registry so that it stays complete as classes are added.
#include <nlohmann/json.hpp>

#include "AssetsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "support/FakeNative.h"

namespace engine {
namespace {

using EveryComponentTest = AssetsTest;

TEST_F(EveryComponentTest, EveryRegisteredTypeInstantiatesFromATemplate) {
  // Engine classes register from sources nothing else references; they must
  // still be linked.
  ASSERT_TRUE(ClassRegistry::Find("RectTransform"));

  std::vector<const ClassInfo*> creatable;
  nlohmann::json children = nlohmann::json::array();
  for (const ClassInfo* info : ClassRegistry::All()) {
    if (!info->create || info->IsA("Transform")) continue;
    creatable.push_back(info);
    children.push_back({{"name", info->name}, {"components", {{{"type", info->name}}}}});
  }
  // The application object talks to the native library as it is made.
  testsupport::FakeNative::Install();
  Write("Everything.json", nlohmann::json{{"children", children}}.dump(2));
  GameObject* root = Instantiate("Everything");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->transform()->childCount(), static_cast<int>(creatable.size()));
  for (size_t i = 0; i < creatable.size(); ++i) {
    GameObject* object = root->transform()->GetChild(static_cast<int>(i))->gameObject();
    SCOPED_TRACE(creatable[i]->name);
    // Its transform, then the type; a creation hook may add more after it.
    ASSERT_GE(object->components().size(), 2u);
    EXPECT_EQ(object->components()[1]->classInfo(), creatable[i]);
  }
  engine().Step(1.0f / 64);
  // Types that need their context (a splash, a cover image) report its
  // absence as an error; none may fail by throwing.
  EXPECT_FALSE(log_->Contains(LogLevel::Error, "exception in"));
}

}  // namespace
}  // namespace engine
