#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "shell/GameApplication.h"
#include "shell/LoadingScene.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

namespace {
using engine::GameObject;
using engine::SceneManager;

class SceneChange : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    testsupport::FakeNative::Install();
    // These tests make their own scene changes.
    GameApplication::StartupScene = "";
    GameApplication::Instance();
  }
  template <typename Condition>
  bool RunUntil(Condition condition, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt) && !condition(); ++i) Frames(1);
    return condition();
  }
  float CoverAlpha() {
    GameObject* cover = GameObject::Find("LoadingScene/cover");
    return cover ? cover->GetComponent<engine::Image>()->color().a : -1;
  }
};

TEST_F(SceneChange, CoversSwapsAndUncoversThenRemovesItself) {
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  EXPECT_TRUE(LoadingScene::Loading);
  Frames(1);  // the loading scene arrives additively
  ASSERT_NE(GameObject::Find("LoadingScene"), nullptr);
  EXPECT_EQ(GameObject::Find("GameScene"), nullptr);
  Seconds(0.3f);  // covered; the next scene is loaded at the end of that frame
  EXPECT_FLOAT_EQ(CoverAlpha(), 1);
  ASSERT_NE(GameObject::Find("GameScene"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GameScene");
  Frames(1);  // one frame later the uncovering starts
  Seconds(0.3f);
  EXPECT_EQ(GameObject::Find("LoadingScene"), nullptr);
  EXPECT_FALSE(LoadingScene::Loading);
  // The application object survived and rides on the new scene's camera.
  ASSERT_NE(GameApplication::Instance()->followTarget.Get(), nullptr);
  EXPECT_EQ(GameApplication::Instance()->followTarget.Get(), engine::Camera::main()->transform());
}

TEST_F(SceneChange, ASecondRequestWhileLoadingIsDropped) {
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  LoadingScene::GotoScene("Nowhere", "LoadingScene");
  Seconds(1);
  EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GameScene");
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

// A request made once the next scene is loaded (the new scene's own, from
// its start-up) waits for the change to end and is carried out then.
TEST_F(SceneChange, ARequestOfTheNewSceneIsCarriedOutWhenTheChangeEnds) {
  std::vector<std::string> loads;
  SceneManager::sceneLoaded().Add(this, [&](engine::Scene* scene, engine::LoadSceneMode mode) {
    if (mode == engine::LoadSceneMode::Single) loads.push_back(scene->name());
  });
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  ASSERT_TRUE(RunUntil([&] { return !loads.empty(); }, 1));
  ASSERT_TRUE(LoadingScene::Loading);
  LoadingScene::GotoScene("WeaponScene", "LoadingScene");
  EXPECT_EQ(loads, std::vector<std::string>{"GameScene"}) << "the first change runs to its end first";
  Seconds(2);
  SceneManager::sceneLoaded().Remove(this);
  EXPECT_EQ(loads, (std::vector<std::string>{"GameScene", "WeaponScene"}));
  EXPECT_FALSE(LoadingScene::Loading);
  EXPECT_EQ(GameObject::Find("LoadingScene"), nullptr);
}

TEST_F(SceneChange, ChangesCompleteWhileTheGameIsPaused) {
  engine::Time::SetTimeScale(0);
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  Seconds(1);
  EXPECT_FALSE(LoadingScene::Loading);
  EXPECT_NE(GameObject::Find("GameScene"), nullptr);
}

TEST_F(SceneChange, TheApplicationFollowsTheCameraOfTheSceneMadeLast) {
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  Seconds(1);
  engine::Ref<engine::Transform> first = GameApplication::Instance()->followTarget;
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  Seconds(1);
  engine::Transform* second = GameApplication::Instance()->followTarget;
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first);  // the old camera went with its scene
  // It follows in its update, so it trails the camera's idle sway by a frame.
  EXPECT_LT(glm::distance(GameApplication::Instance()->transform()->position(), second->position()), 0.01f);
}

}  // namespace
