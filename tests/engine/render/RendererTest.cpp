/*
 * Checks renderers as components, found by type name and by base class, and the way their
 * materials are shared. The first two tests set up an engine and its layers themselves, while the
 * material tests use a fixture that writes a material and a two-child entity as scratch resources.
 * Renderers naming the same material file start with one shared object. Asking one of them for its
 * own material puts a copy in its slot, and from then on changes stay with that renderer.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Shader.h"
#include "support/EngineLayers.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

TEST(Renderer, ConcreteRenderersAreMadeByNameAndFoundAsRenderers) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  GameObject* object = GameObject::Create("body");
  for (const char* type : {"MeshRenderer", "MeshFilter", "SkinnedMeshRenderer"})
    EXPECT_NE(object->AddComponent(type), nullptr) << type;
  EXPECT_EQ(object->AddComponent("Renderer"), nullptr);  // the base alone draws nothing
  // Three components were added, but MeshFilter is not a Renderer, so two are found.
  EXPECT_EQ(object->GetComponents<Renderer>().size(), 2u);
  // The base name finds a derived component even though it cannot be added by itself.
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
  // The knee is not a child of the hip here, so it outlives this call and its bone entry must stay
  // valid.
  DestroyImmediate(hip);
  EXPECT_EQ(skin->bones[0], nullptr);
  EXPECT_EQ(skin->rootBone, nullptr);
  EXPECT_EQ(skin->bones[1].Get(), knee->transform());
}

class RendererMaterials : public testsupport::EngineTest {
 protected:
  RendererMaterials() { useScratchResources_ = true; }
  void SetUp() override {
    EngineTest::SetUp();
    WriteResource("Materials/wall.mat", R"({"shader": "Custom/Wall", "colors": {"_Color": [1, 0, 0, 1]}})");
    WriteResource("Entities/walls.json", R"({"name": "walls", "children": [
      {"name": "a", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Materials/wall", null]}}]},
      {"name": "b", "components": [{"type": "MeshRenderer", "fields": {"materials": ["Materials/wall"]}}]}]})");
  }
};

TEST_F(RendererMaterials, AuthoredMaterialsAreSharedUntilARendererTakesItsOwnCopy) {
  GameObject* walls = Instantiate("Entities/walls");
  ASSERT_NE(walls, nullptr);
  auto* a = walls->transform()->Find("a")->gameObject()->GetComponent<MeshRenderer>();
  auto* b = walls->transform()->Find("b")->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_EQ(a->sharedMaterials.size(), 2u);
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
  EXPECT_EQ(a->sharedMaterials[1], nullptr);
  EXPECT_EQ(a->MaterialInstance(1), nullptr);  // an empty slot has no copy
  // An index past the two slots gives null, the same as an empty slot.
  EXPECT_EQ(a->MaterialInstance(5), nullptr);

  // The copy replaces the shared material in slot 0, which is why sharedMaterial returns it below
  // and why b, still on the authored one, stays red.
  Material* own = a->material();
  ASSERT_NE(own, nullptr);
  own->SetColor("_Color", Color(0, 1, 0, 1));
  EXPECT_EQ(a->material(), own);  // the same copy again
  EXPECT_EQ(a->sharedMaterial().get(), own);
  EXPECT_EQ(b->sharedMaterial()->GetColor("_Color"), Color(1, 0, 0, 1));

  // A slot set anew gives a new copy, of the new material.
  b->SetSharedMaterial(a->sharedMaterial());
  // The slot of b now holds the very object a owns. It must be copied again and not handed out, or
  // the two renderers would recolour each other.
  Material* copy = b->material();
  EXPECT_NE(copy, own);
  EXPECT_EQ(copy->GetColor("_Color"), Color(0, 1, 0, 1));
}

TEST_F(RendererMaterials, GlobalKeywordsReachEveryMaterial) {
  Material m("Custom/Wall");
  m.EnableKeyword("LOCAL_ON");
  Shader::EnableKeyword("FOG_ON");
  // The static query joins the global keywords with the material's own. The material's query below
  // sees only its own set, so a global keyword is not written into materials.
  EXPECT_TRUE(Shader::IsKeywordEnabledFor(m, "FOG_ON"));
  EXPECT_TRUE(Shader::IsKeywordEnabledFor(m, "LOCAL_ON"));
  EXPECT_FALSE(m.IsKeywordEnabled("FOG_ON"));
  Shader::DisableKeyword("FOG_ON");
  // Disabling a keyword that was never enabled has to be harmless.
  Shader::DisableKeyword("NEVER_SET");
  EXPECT_FALSE(Shader::IsKeywordEnabled("FOG_ON"));
}

}  // namespace
}  // namespace engine
