/*
 * Checks loading a template as a scene. A scene name is looked up under "Scenes/", and the
 * children of that template, not its root, become the scene's root objects. A request only takes
 * effect at the end of a frame, so the tests step the engine after LoadScene before looking at
 * scenes or hook events.
 */
#include "engine/assets/TemplateScene.h"

#include "AssetsFixture.h"
#include "TestComponents.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {

// Provides two scenes. In Home the two objects look for each other, so whichever wakes first needs
// the other to exist already.
class TemplateSceneTest : public AssetsTest {
 protected:
  void SetUp() override {
    AssetsTest::SetUp();
    Write("Scenes/Home.json", R"({"children": [
      {"name": "Canvas", "rect": true,
       "components": [{"type": "HookProbe", "fields": {"peer": {"ref": "Player"}, "find": "Player"}}]},
      {"name": "Player", "components": [{"type": "HookProbe", "fields": {"find": "Canvas"}}]}]})");
    Write("Scenes/Overlay.json", R"({"children": [{"name": "Popup", "components": [{"type": "HookProbe"}]}]})");
  }

  static std::vector<std::string> RootNames(Scene* scene) {
    std::vector<std::string> names;
    for (GameObject* root : scene->rootObjects()) names.push_back(root->name());
    return names;
  }
  // Runs one frame, which a requested load needs to complete.
  void Frame() { engine().Step(1.0f / 64); }
};

TEST_F(TemplateSceneTest, SingleLoadMakesTheTemplatesChildrenTheSceneRootsAndKeepsSurvivors) {
  GameObject* keeper = GameObject::Create("keeper");
  keeper->AddComponent<HookProbe>();
  DontDestroyOnLoad(keeper);
  GameObject* doomed = GameObject::Create("doomed");
  doomed->AddComponent<HookProbe>();
  Frame();
  // Drops the events of creating the two objects, leaving those of the load itself.
  HookProbe::events.clear();

  SceneManager::LoadScene("Home");
  EXPECT_TRUE(HookProbe::events.empty());  // at the end of the frame
  Frame();
  Scene* home = SceneManager::GetActiveScene();
  EXPECT_EQ(home->name(), "Home");
  EXPECT_EQ(RootNames(home), (std::vector<std::string>{"Canvas", "Player"}));
  // The old object is destroyed before the new ones wake. Canvas finds Player although Player
  // wakes later, so the whole scene exists before the first hook. The keeper adds no event.
  EXPECT_EQ(HookProbe::events,
            (std::vector<std::string>{"OnDestroy doomed", "Awake Canvas peer=Player found=Player", "OnEnable Canvas",
                                      "Awake Player found=Canvas", "OnEnable Player"}));
  EXPECT_TRUE(keeper->alive());
  EXPECT_TRUE(home->rootObjects()[0]->rectTransform());
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TemplateSceneTest, AdditiveLoadKeepsTheActiveSceneAndAddsItsOwn) {
  SceneManager::LoadScene("Home");
  Frame();
  Scene* home = SceneManager::GetActiveScene();
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  Frame();
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene(), home);
  Scene* overlay = SceneManager::GetSceneByName("Overlay");
  ASSERT_TRUE(overlay);
  EXPECT_EQ(RootNames(overlay), std::vector<std::string>{"Popup"});
  EXPECT_EQ(RootNames(home), (std::vector<std::string>{"Canvas", "Player"}));

  // A single load replaces both.
  HookProbe::events.clear();
  // Without a mode the load is a single one.
  SceneManager::LoadScene("Overlay");
  Frame();
  EXPECT_EQ(SceneManager::sceneCount(), 1);
  EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), std::vector<std::string>{"Popup"});
  EXPECT_FALSE(GameObject::Find("Canvas"));
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TemplateSceneTest, AMissingSceneIsReported) {
  SceneManager::LoadScene("Nowhere");
  Frame();
  // Two errors are expected: one for the missing file and one for the scene that needed it.
  EXPECT_TRUE(Logged(LogLevel::Error, "missing template 'Scenes/Nowhere'"));
  EXPECT_TRUE(Logged(LogLevel::Error, "scene 'Nowhere' could not be loaded"));
}

}  // namespace
}  // namespace engine
