/*
 * Checks the helpers in TovUtils against small object trees built inside each test: finding and
 * creating objects, cached child accessors, layer masks, colour conversion, instantiating
 * templates through a replaceable load hook, safe area fractions and moving a skin onto another
 * skeleton. The tests that load resources write their own files first and then reach them through
 * the same paths that the helpers take. Load handlers sit in a static event, so a handler added in
 * one step keeps answering in later steps until it is removed or overridden.
 */
#include "shell/TovUtils.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Layers.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Device.h"
#include "engine/render/Renderer.h"
#include "shell/ChildAccessors.h"
#include "support/EngineTest.h"

namespace {
using engine::GameObject;

class Utils : public testsupport::EngineTest {
 protected:
  // A null parent is passed on as a null transform, so the helper can also make a root object.
  GameObject* Child(GameObject* parent, const std::string& name) {
    return TovUtils::CreateGameObject(name, parent ? parent->transform() : nullptr);
  }
};

TEST_F(Utils, NameSearchPrefersDirectChildrenThenTheFirstSubtreeInSiblingOrder) {
  GameObject* root = GameObject::Create("X");
  GameObject* first = Child(root, "first");
  GameObject* deepX = Child(Child(first, "y"), "X");
  // Added after "first", whose subtree already holds an "X". A plain depth-first walk would return
  // deepX, so this pins the rule that direct children are compared before any subtree is entered.
  GameObject* directX = Child(root, "X");
  EXPECT_EQ(TovUtils::FindGameObjectByNameInAllChildren(root, "X"), directX);

  GameObject* other = GameObject::Create("other");
  GameObject* a = Child(other, "A");
  // This "X" lies four levels below "other", while the one under B lies two levels below. The
  // deeper one is expected because A comes before B, which rules out a breadth-first search.
  GameObject* underA = Child(Child(Child(a, "Y"), "Z"), "X");
  GameObject* b = Child(other, "B");
  Child(b, "X");
  EXPECT_EQ(TovUtils::FindGameObjectByNameInAllChildren(other, "X"), underA);

  // The object the search starts from is not a candidate, even when its own name matches. A null
  // start gives null instead of failing.
  GameObject* lonely = GameObject::Create("X");
  EXPECT_EQ(TovUtils::FindGameObjectByNameInAllChildren(lonely, "X"), nullptr);
  EXPECT_EQ(TovUtils::FindGameObjectByNameInAllChildren(nullptr, "X"), nullptr);
  deepX->SetActive(false);  // inactive objects are searched too
  EXPECT_EQ(TovUtils::FindGameObjectByNameInAllChildren(first, "X"), deepX);
  EXPECT_EQ(TovUtils::FindGameObjectByName(root, "first"), first);
  EXPECT_EQ(TovUtils::FindComponent<engine::Transform>(root, "first"), first->transform());
}

TEST_F(Utils, AddChildPlacesLocallyInOrder) {
  GameObject* parent = GameObject::Create("parent");
  // Moving the parent separates local from world placement: local x 1 under a parent at x 5 must
  // read as world x 6.
  parent->transform()->SetPosition({5, 0, 0});
  GameObject* child = TovUtils::CreateGameObject("c", parent->transform(), {1, 2, 3},
                                                 engine::EulerToQuaternion({0, 90, 0}), {2, 2, 2});
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->transform()->localPosition(), engine::Vector3(1, 2, 3));
  EXPECT_EQ(child->transform()->localScale(), engine::Vector3(2, 2, 2));
  EXPECT_FLOAT_EQ(child->transform()->position().x, 6);
}

class View : public engine::Behaviour {
  CC_ROOT(View)
  CC_NODE(Image)
  CC_ENGINE_COMPONENT(Image, Transform)
  CC_NODE(missing)
};

TEST_F(Utils, AccessorsCacheLiveTargetsAndSearchAgainAfterADestroy) {
  GameObject* root = GameObject::Create("View");
  auto* view = root->AddComponent<View>();
  Child(root, "View");  // a child named like the class does not hide the root
  GameObject* image = Child(Child(root, "holder"), "Image");
  EXPECT_EQ(view->ccView(), root);
  EXPECT_EQ(view->ccImage(), image);
  EXPECT_EQ(view->ccImage_Transform(), image->transform());
  image->SetName("renamed");  // renaming a cached node keeps the cache
  EXPECT_EQ(view->ccImage(), image);

  // Destroyed at once and not at the end of a frame, because the next line reads the accessor
  // without running one. The cached target must then count as gone, and the fresh search finds
  // nothing until a new "Image" is added.
  engine::DestroyImmediate(image);
  EXPECT_EQ(view->ccImage(), nullptr);
  GameObject* second = Child(root, "Image");
  EXPECT_EQ(view->ccImage(), second);
  EXPECT_EQ(view->ccImageTransform(), second->transform());

  EXPECT_EQ(view->ccmissing(), nullptr);
  // A missing node itself reads as null, but asking for a component on it throws. Callers that can
  // live without the node must test it before they use the component accessor.
  EXPECT_THROW(view->ccmissingTransform(), engine::NullReferenceError);
  GameObject* late = Child(root, "missing");  // a miss is not remembered
  EXPECT_EQ(view->ccmissing(), late);
}

TEST_F(Utils, NameToLayerSetsTheBitOfEachNameAndBit31ForUnknownNames) {
  engine::Layers::SetName(8, "Monster");
  EXPECT_EQ(TovUtils::NameToLayer({}), 0);
  // Each name contributes one bit, joined by OR: Default is bit 0 (0x1) and layer 8 is bit 8
  // (0x100), together 0x101.
  EXPECT_EQ(TovUtils::NameToLayer({"Default", "Monster"}), 0x101);
  // Bit 31 is the sign bit of the returned int, so the value is negative and is compared as
  // unsigned.
  EXPECT_EQ(static_cast<uint32_t>(TovUtils::NameToLayer({"NoSuchLayer"})), 0x80000000u);
}

TEST(TovUtilsColour, HsvConversionsMatchTheWorkedCases) {
  struct Case {
    engine::Color rgb;
    float h, s, v;
  };
  // Black gives hue -1 while grey gives hue 0, although neither has a hue, so the two must stay
  // separate cases. Magenta checks the wrap below red: -60 degrees is reported as 300.
  for (const Case& c : {Case{{0, 0, 0, 1}, -1, 0, 0}, Case{{0, 0, 1, 1}, 240, 1, 1}, Case{{0.5f, 0.5f, 0.5f, 1}, 0, 0, 0.5f},
                        Case{{1, 0, 0, 1}, 0, 1, 1}, Case{{1, 0, 1, 1}, 300, 1, 1}}) {
    float h, s, v;
    TovUtils::RGB2HSV(c.rgb, h, s, v);
    EXPECT_FLOAT_EQ(h, c.h);
    EXPECT_FLOAT_EQ(s, c.s);
    EXPECT_FLOAT_EQ(v, c.v);
  }
  // A negative hue loses its sign and is not wrapped: -120 gives the green of 120, where wrapping
  // to 240 would give blue.
  const engine::Color green = TovUtils::HSV2RGB(-120, 1, 1, 1);
  EXPECT_EQ(green, engine::Color(0, 1, 0, 1));
  // With saturation 0 the hue has no effect and all three channels equal the value. The value 2
  // comes out as 1, and alpha passes through unchanged.
  EXPECT_EQ(TovUtils::HSV2RGB(33, 0, 2, 0.25f), engine::Color(1, 1, 1, 0.25f));
  // 720.5 is two full turns plus 0.5 degrees. Between red and yellow green rises by 1/60 per
  // degree, so it ends at 0.5 / 60, about 0.0083.
  const engine::Color wrapped = TovUtils::HSV2RGB(720.5f, 1, 1, 1);
  EXPECT_FLOAT_EQ(wrapped.r, 1);
  EXPECT_NEAR(wrapped.g, 0.5f / 60, 1e-5f);
  // The trip through two dimensions loses z, so 3 comes back as 0.
  EXPECT_EQ(TovUtils::V2sToV3s(TovUtils::V3sToV2s({{1, 2, 3}})), (std::vector<engine::Vector3>{{1, 2, 0}}));
}

}  // namespace

namespace {

class UtilsResources : public testsupport::EngineTest {
 protected:
  // Set in the constructor because gtest constructs the fixture before it calls SetUp.
  UtilsResources() { useScratchResources_ = true; }
};

TEST_F(UtilsResources, InstantiateGoesThroughTheHookAndPlacesUnderParents) {
  WriteResource("UI/Prefabs/Box.json", R"({"position": [0, 5, 0], "children": [{"name": "inner"}]})");
  engine::GameObject* parent = engine::GameObject::Create("parent");
  engine::GameObject* kept = TovUtils::Instantiate("UI/Prefabs/Box", parent->transform());
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->transform()->localPosition(), engine::Vector3(0, 5, 0));
  // Passing a position replaces the template's own (0, 5, 0). The shorter form above keeps it.
  engine::GameObject* placed = TovUtils::Instantiate("UI/Prefabs/Box", parent->transform(), {1, 1, 1},
                                                     engine::IdentityRotation(), {1, 1, 1});
  EXPECT_EQ(placed->transform()->localPosition(), engine::Vector3(1, 1, 1));
  EXPECT_EQ(TovUtils::Instantiate("UI/Prefabs/Missing"), nullptr);

  // With handlers installed, the last one's answer counts.
  int calls = 0;
  TovUtils::resourcesLoad.Add(this, [&](const std::string&) -> engine::AnyResource {
    ++calls;
    return engine::Resources::Load<engine::Template>("UI/Prefabs/Box");
  });
  // The first argument is the key under which a handler is stored, so the address of calls serves
  // as a second key next to this. Both handlers run, giving 2 calls, but the empty answer of the
  // later one wins over the loaded box.
  TovUtils::resourcesLoad.Add(&calls, [&](const std::string&) {
    ++calls;
    return engine::AnyResource();
  });
  EXPECT_EQ(TovUtils::Instantiate("anything"), nullptr);
  EXPECT_EQ(calls, 2);
  TovUtils::resourcesLoad.Remove(&calls);
  EXPECT_NE(TovUtils::Instantiate("anything"), nullptr);
  // Overriding with an empty function also displaces the handler stored under this, which had just
  // made "anything" succeed.
  TovUtils::OverrideResourcesLoad({});
  EXPECT_EQ(TovUtils::Instantiate("anything"), nullptr);
}

TEST_F(UtilsResources, TheLoadHookAnswersResourcesOfAnyKind) {
  WriteResource("Notes/readme.txt", "hello");
  TovUtils::OverrideResourcesLoad([](const std::string& path) -> engine::AnyResource {
    return engine::Resources::Load<engine::TextAsset>(path);
  });
  // The hook hands back a resource of no fixed type, and the type asked for decides the result:
  // the same path gives text as a TextAsset and null as a Template.
  const auto text = TovUtils::ResourcesLoad<engine::TextAsset>("Notes/readme");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello");
  // Not a scene object: nothing to copy.
  EXPECT_EQ(TovUtils::ResourcesLoad<engine::Template>("Notes/readme"), nullptr);
  EXPECT_EQ(TovUtils::Instantiate("Notes/readme"), nullptr);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "cannot instantiate 'Notes/readme'"));
}

TEST_F(UtilsResources, SafeAreaInsetsAreFractionsOfTheScreen) {
  engine::DeviceInfo info = engine::Device::Info();
  info.screenWidth = 1080;
  info.screenHeight = 2400;
  // The rect is measured from the bottom left. It starts at 60 and is 2252 high, so it ends at
  // 2312 and leaves 88 of the 2400 pixels at the top.
  info.safeArea = engine::Rect{0, 60, 1080, 2400 - 88 - 60};
  engine::Device::Set(info);
  EXPECT_NEAR(TovUtils::safeAreaTop(), 88.0f / 2400, 1e-6f);
  EXPECT_FLOAT_EQ(TovUtils::safeAreaBottom(), 60.0f / 2400);
  EXPECT_FLOAT_EQ(TovUtils::safeAreaLeft(), 0);
  EXPECT_FLOAT_EQ(TovUtils::safeAreaRight(), 0);
}

}  // namespace

namespace {

class Skinning : public testsupport::EngineTest {};

TEST_F(Skinning, Skin2SkeletonRebindsBonesByNameAndDropsTheSkinObject) {
  engine::GameObject* character = engine::GameObject::Create("character");
  engine::GameObject* hips = TovUtils::CreateGameObject("hips", character->transform());
  engine::GameObject* head = TovUtils::CreateGameObject("head", hips->transform());

  engine::GameObject* skin = TovUtils::CreateGameObject("skin", character->transform());
  engine::GameObject* mesh = TovUtils::CreateGameObject("mesh", skin->transform());
  engine::GameObject* oldHips = TovUtils::CreateGameObject("hips", skin->transform());
  engine::GameObject* oldTail = TovUtils::CreateGameObject("tail", skin->transform());
  engine::GameObject* oldHead = TovUtils::CreateGameObject("head", skin->transform());
  auto* renderer = mesh->AddComponent<engine::SkinnedMeshRenderer>();
  // "tail" has no counterpart in the new skeleton and sits between two bones that do, so the test
  // shows both that it is dropped and that the others keep their order.
  renderer->bones = {oldHips->transform(), oldTail->transform(), oldHead->transform()};
  renderer->rootBone = oldHips->transform();

  // Held as a Ref because it can be asked whether its object still exists, which a raw pointer to
  // a destroyed object cannot.
  engine::Ref<engine::GameObject> skinRef = skin;
  auto* result = TovUtils::Skin2Skeleton(skin, {hips->transform(), head->transform()});
  ASSERT_EQ(result, renderer);
  // The renderer has to leave the skin object for the skin's parent, or it would be destroyed
  // together with the skin.
  EXPECT_EQ(renderer->transform()->parent(), character->transform());
  ASSERT_EQ(renderer->bones.size(), 2u);
  EXPECT_EQ(renderer->bones[0].Get(), hips->transform());
  EXPECT_EQ(renderer->bones[1].Get(), head->transform());
  EXPECT_EQ(renderer->rootBone.Get(), hips->transform());
  // The skin object may still exist right after the call, so its removal is checked after a frame
  // has run.
  Frames(1);
  EXPECT_FALSE(skinRef);
  EXPECT_TRUE(renderer->alive());
}

}  // namespace
