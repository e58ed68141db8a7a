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
  EXPECT_TRUE(log.Before("First.OnEnable@1", "First.Start@2", true));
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

// Ending the engine with several scenes: the active one stays valid while the
// others die, so their destroy hooks may still make objects.
TEST_F(Scenes, TeardownWithSeveralScenesKeepsTheActiveSceneValid) {
  SceneManager::LoadScene("Base");
  Frames(1);
  SceneManager::LoadScene("Overlay", LoadSceneMode::Additive);
  Frames(1);
  SceneManager::SetActiveScene(SceneManager::GetSceneByName("Overlay"));
  auto* base = GameObject::Find("BaseRoot")->GetComponent<Recorder>();
  base->onDestroy = [] { GameObject::Create("madeInTeardown")->AddComponent<Recorder>(nullptr); };
  RestartEngine();
  EXPECT_TRUE(log.Has("Base.OnDestroy@2"));
  EXPECT_TRUE(log.Has("Overlay.OnDestroy@2"));
  EXPECT_EQ(GameObject::Find("madeInTeardown"), nullptr);
}

// A subscriber that throws is logged; the others and the rest of the frame go on.
TEST_F(Scenes, AThrowingSceneLoadedSubscriberIsContained) {
  std::vector<std::string> heard;
  SceneManager::sceneLoaded().Add(this, [](engine::Scene*, LoadSceneMode) { throw std::runtime_error("bad subscriber"); });
  SceneManager::sceneLoaded().Add(&heard, [&](engine::Scene* s, LoadSceneMode) { heard.push_back(s->name()); });
  SceneManager::LoadScene("Base");
  engine().RequestQuit();  // runs after the loads, at the very end of the frame
  EXPECT_NO_THROW(Frames(1));
  EXPECT_EQ(heard, (std::vector<std::string>{"Base"}));
  EXPECT_FALSE(engine().running());
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "bad subscriber"));
  SceneManager::sceneLoaded().Remove(this);
  SceneManager::sceneLoaded().Remove(&heard);
}

}  // namespace coretest
