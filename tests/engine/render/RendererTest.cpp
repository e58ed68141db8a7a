#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

TEST(Renderer, ConcreteRenderersAreMadeByNameAndFoundAsRenderers) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  GameObject* object = GameObject::Create("body");
  for (const char* type : {"MeshRenderer", "MeshFilter", "SkinnedMeshRenderer"})
    EXPECT_NE(object->AddComponent(type), nullptr) << type;
  EXPECT_EQ(object->AddComponent("Renderer"), nullptr);  // the base alone draws nothing
  EXPECT_EQ(object->GetComponents<Renderer>().size(), 2u);
  EXPECT_NE(object->GetComponent("Renderer"), nullptr);
  const ClassInfo* skinned = ClassRegistry::Find("SkinnedMeshRenderer");
  ASSERT_NE(skinned, nullptr);
  EXPECT_NE(skinned->FindField("sortingOrder"), nullptr);  // inherited from Renderer
}

TEST(Renderer, SkinnedBonesReadNoneOnceTheirObjectIsGone) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  GameObject* hip = GameObject::Create("hip");
  GameObject* knee = GameObject::Create("knee");
  auto* skin = GameObject::Create("skin")->AddComponent<SkinnedMeshRenderer>();
  skin->bones = {hip->transform(), knee->transform()};
  skin->rootBone = hip->transform();
  DestroyImmediate(hip);
  EXPECT_EQ(skin->bones[0], nullptr);
  EXPECT_EQ(skin->rootBone, nullptr);
  EXPECT_EQ(skin->bones[1].Get(), knee->transform());
}

}  // namespace
}  // namespace engine
