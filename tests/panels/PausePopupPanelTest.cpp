// The pause popup as the pause button opens it during a level: the game
// stands still from its creation to its destruction, the window opens on
// unscaled time, continue plays on where the game stood, and the main-page
// button hands over to the caller, whose scene change ends the pause.
#include <gtest/gtest.h>

#include "PanelsFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "panels/PausePopupPanel.h"
#include "shell/LoadingScene.h"
#include "shell/PopupPanel.h"

namespace {

using engine::Time;

class PausePopupPanelTest : public PanelsFixture {
 protected:
  engine::GameObject* Open(std::function<void()> goback = nullptr) {
    PausePopupPanel::Create(popupLayer(), std::move(goback));
    return Find("PausePopupPanel");
  }
};

TEST_F(PausePopupPanelTest, TheWindowOpensFullyWhileTheGameIsAlreadyPaused) {
  engine::GameObject* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(Time::timeScale(), 0);
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
  EXPECT_EQ(Find("@3102")->GetComponent<engine::Text>()->text(), "Continue");
  Seconds(0.5f);
  engine::Transform* frame = Find("frame")->transform();
  EXPECT_NEAR(frame->localPosition().y, 0, 1e-4f);
  EXPECT_NEAR(frame->localEulerAngles().x, 0, 1e-3f);
  EXPECT_FLOAT_EQ(Find("bg")->GetComponent<engine::Image>()->color().a, 0.7f);
}

TEST_F(PausePopupPanelTest, ContinuePlaysOnWhereTheGameStood) {
  engine::GameObject* mover = engine::GameObject::Create("hero");
  engine::TransformTweens::MoveX(mover->transform(), 10, 1);
  Seconds(0.25f);
  const float x = mover->transform()->position().x;
  const float gameTime = Time::time();
  const engine::Ref<engine::GameObject> popup = Open();
  ASSERT_TRUE(popup);
  Seconds(3);
  EXPECT_FLOAT_EQ(mover->transform()->position().x, x);
  EXPECT_FLOAT_EQ(Time::time(), gameTime);

  ASSERT_TRUE(Tap(Find("ContinueBtn")));
  EXPECT_FALSE(popup);
  EXPECT_EQ(Time::timeScale(), 1);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  Frames(1);
  EXPECT_GT(mover->transform()->position().x, x);
}

TEST_F(PausePopupPanelTest, EachMainPageTapRunsTheHandlerAndTheSceneChangeEndsThePause) {
  int gobacks = 0;
  const engine::Ref<engine::GameObject> popup = Open([&] {
    ++gobacks;
    LoadingScene::GotoScene("GameScene", "LoadingScene");
  });
  Seconds(0.5f);
  // Two taps before the loading cover arrives.
  ASSERT_TRUE(engine::Input::Click(Find("MainPageBtn")));
  ASSERT_TRUE(engine::Input::Click(Find("MainPageBtn")));
  Frames(1);
  EXPECT_EQ(gobacks, 2);
  EXPECT_TRUE(popup);
  EXPECT_EQ(Time::timeScale(), 0);
  Seconds(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
  EXPECT_FALSE(popup);
  EXPECT_EQ(Time::timeScale(), 1);
}

}  // namespace
