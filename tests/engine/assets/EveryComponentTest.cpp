// One template naming every registered creatable component type, built from
// the registry so that it stays complete as classes are added.
#include <nlohmann/json.hpp>

#include "AssetsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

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
  Write("Everything.json", nlohmann::json{{"children", children}}.dump(2));
  GameObject* root = Instantiate("Everything");
  ASSERT_TRUE(root);
  ASSERT_EQ(root->transform()->childCount(), static_cast<int>(creatable.size()));
  for (size_t i = 0; i < creatable.size(); ++i) {
    GameObject* object = root->transform()->GetChild(static_cast<int>(i))->gameObject();
    SCOPED_TRACE(creatable[i]->name);
    // The transform, the named component, then whatever its creation hook
    // added (the 2D sound player adds its listener).
    ASSERT_GE(object->components().size(), 2u);
    EXPECT_EQ(object->components()[1]->classInfo(), creatable[i]);
  }
  engine_->Step(1.0f / 64);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace engine
