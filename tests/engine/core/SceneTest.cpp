#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "support/EngineTest.h"
#include "tests/engine/core/Recorder.h"

namespace coretest {
using engine::GameObject;
using engine::LoadSceneMode;
using engine::SceneManager;

// Scenes built by code: each scene holds one root named after it with a
// recorder; "Finder" also looks for its own root from its creation hook.
class Scenes : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    SceneManager::SetBuilder([this](const std::string& name) {
      if (name == "Missing") return false;
      GameObject* root = GameObject::Create(name + "Root");
      auto* rec = root->AddComponent<Recorder>(&log, name);
      if (name == "Finder") foundFromAwake = GameObject::Find("FinderRoot") != nullptr;
      (void)rec;
      return true;
    });
  }
  HookLog log;
  bool foundFromAwake = false;
};

TEST_F(Scenes, LoadTakesEffectAtTheEndOfTheFrameKeepingSurvivors) {
  SceneManager::LoadScene("First");
  EXPECT_EQ(GameObject::Find("FirstRoot"), nullptr);
  Frames(1);
  ASSERT_NE(GameObject::Find("FirstRoot"), nullptr);
  GameObject* keeper = GameObject::Create("keeper");
  engine::DontDestroyOnLoad(keeper);
  engine::Ref<GameObject> firstRoot = GameObject::Find("FirstRoot");

  SceneManager::LoadScene("Second");
  Frames(1);
  EXPECT_FALSE(firstRoot);
  EXPECT_TRUE(log.Has("First.OnDestroy@2"));
  EXPECT_NE(GameObject::Find("SecondRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("keeper"), keeper);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Second");
}

TEST_F(Scenes, TheNewScenesObjectsAreFindableFromItsCreationHooks) {
  SceneManager::LoadScene("Finder");
  Frames(1);
  EXPECT_TRUE(foundFromAwake);
}

TEST_F(Scenes, AStartedSceneMeetsTheFirstFrameAfterItsLoad) {
  SceneManager::LoadScene("First");
  Frames(1);
  EXPECT_TRUE(log.Has("First.Awake@1"));
  // Start comes first in frame 2, before anything (input, updates) reaches it.
  Frames(1);
  EXPECT_EQ(log.IndexOf("First.Start@2"), log.IndexOf("First.OnEnable@1") + 1);
}

TEST_F(Scenes, AdditiveLoadKeepsTheCurrentSceneAndItsActiveness) {
  SceneManager::LoadScene("Base");
  Frames(1);
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  Frames(1);
  EXPECT_NE(GameObject::Find("BaseRoot"), nullptr);
  EXPECT_NE(GameObject::Find("OverlayRoot"), nullptr);
  EXPECT_EQ(SceneManager::sceneCount(), 2);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Base");
  EXPECT_EQ(GameObject::Find("OverlayRoot")->scene()->name(), "Overlay");
}

TEST_F(Scenes, AMissingSceneIsAnErrorNotACrash) {
  SceneManager::LoadScene("Missing");
  Frames(1);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "'Missing'"));
}

TEST_F(Scenes, DestroysAskedByTheNewScenesCreationHooksHappenInTheSameFrame) {
  GameObject* victim = GameObject::Create("victim");
  engine::DontDestroyOnLoad(victim);
  engine::Ref<GameObject> ref = victim;
  SceneManager::SetBuilder([&](const std::string&) {
    engine::Destroy(GameObject::Find("victim"));
    return true;
  });
  SceneManager::LoadScene("Any");
  Frames(1);
  EXPECT_FALSE(ref);
}

}  // namespace coretest
