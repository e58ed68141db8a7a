// One finger on the running level: drags turn the camera within its limits,
// never so far that the hero leaves the view, and it swings back when the
// finger lifts; a finger resting at a screen edge keeps turning; seated in a
// turret, the same drags aim the turret.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "GameSceneFixture.h"
#include "combat/Follower.h"
#include "combat/InteractiveBattery.h"
#include "combat/Player.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/render/Camera.h"
#include "level/GameSceneSightRange.h"

namespace {

using engine::Vector2;

const ConstantTemplate& Constants() { return *GameManager::config()->constant; }

class GameSceneTouchTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    TapScreen();  // the level runs
    Seconds(1);   // the first swing-back is over
  }
  TargetFollowing* rig() { return scene()->ccFollowCamera_TargetFollowing(); }
  // Where the middle of the hero's body shows in the main camera.
  engine::Vector3 HeroInView() {
    const Player* hero = Player::active();
    return scene()->ccMainCamera_Camera()->WorldToViewportPoint(hero->transform()->position() + kHeroMiddle);
  }
  // How far the hero's middle is from the view's nearest side (a share of
  // the view; below 0 outside it, or behind the camera).
  float HeroInside() {
    const engine::Vector3 at = HeroInView();
    if (at.z <= 0) return -1;
    return std::min({at.x, 1 - at.x, at.y, 1 - at.y});
  }

  static constexpr engine::Vector3 kHeroMiddle{0, 0.8f, 0};  // the centre of the hero's capsule
  // The camera's margin round the hero, less the sway of the camera's idle
  // breathing and of a shake, which the rig does not steer.
  static constexpr float kInside = 0.01f;
  // A press, a drag by `by` pixels over a few frames, with the finger kept down.
  void PressAndDrag(Vector2 from, Vector2 by) {
    engine::Input::PressAt(from);
    Frames(1);
    for (int step = 1; step <= 4; ++step) {
      engine::Input::DragTo(from + by * (static_cast<float>(step) / 4));
      Frames(1);
    }
  }
};

class GameSceneDrag : public GameSceneTouchTest, public ::testing::WithParamInterface<float> {};

TEST_P(GameSceneDrag, ADragTurnsTheCameraByTheSensitivitysFactorAndTheReleaseSwingsItBack) {
  GameManager::SetSensitivity(GetParam());
  const float factor = GetParam() < 0 ? Constants().minDragSlidingFactor : Constants().maxDragSlidingFactor;
  EXPECT_FLOAT_EQ(scene()->mDragSlidingFactor, factor);

  const Vector2 from{540, 960};
  const Vector2 by{3, -10.5f};  // past the drag threshold, within the view
  PressAndDrag(from, by);
  EXPECT_NEAR(rig()->yawY, factor * by.x / kScale, 1e-3f);
  EXPECT_NEAR(rig()->yawX, factor * by.y / kScale, 1e-3f);

  engine::Input::ReleaseAt(from + by);
  Frames(1);
  Seconds(0.3f);
  EXPECT_NE(rig()->yawY, 0) << "still swinging back";
  Seconds(0.3f);
  EXPECT_NEAR(rig()->yawY, 0, 1e-4f);
  EXPECT_NEAR(rig()->yawX, 0, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Sensitivity, GameSceneDrag, ::testing::Values(-1.0f, 1.0f),
                         [](const auto& info) -> std::string {
                           return info.param < 0 ? "LeastSensitive" : "MostSensitive";
                         });

TEST_F(GameSceneTouchTest, TheTurnStopsShortOfTheRigsLimitsWithTheHeroInViewAndSwingsBackFromThere) {
  const Vector2 from{540, 960};
  const Vector2 by{500, 700};
  PressAndDrag(from, by);
  float nearest = 1;
  for (int frame = 0; frame < 30; ++frame) {
    Frames(1);
    nearest = std::min(nearest, HeroInside());
  }
  EXPECT_GE(nearest, kInside) << "the hero stays in view";
  const float stopped = rig()->yawY;
  EXPECT_GT(stopped, 5);
  EXPECT_LT(stopped, 90) << "short of the rig's limit";
  EXPECT_LT(rig()->yawX, 30);
  engine::Input::ReleaseAt(from + by);
  Frames(1);
  Seconds(0.3f);  // about half way through an in-out-sine swing
  EXPECT_NEAR(rig()->yawY, stopped / 2, stopped / 8);
  Seconds(0.4f);
  EXPECT_NEAR(rig()->yawY, 0, 1e-4f);
}

// Drags far past the edges of the screen, each way round, flicked back and
// released, at frame rates from 10 to 240 a second: the hero never leaves
// the view, whatever the eased view lags behind.
class GameSceneHardDrag : public GameSceneTouchTest, public ::testing::WithParamInterface<float> {};

TEST_P(GameSceneHardDrag, HardDragsInEveryDirectionKeepTheHeroInView) {
  const float dt = 1 / GetParam();
  const Vector2 centre{540, 960};
  float worst = 1;
  std::string where;
  const auto step = [&](const std::string& what) {
    engine().Step(dt);
    const float inside = HeroInside();
    if (inside < worst) {
      worst = inside;
      where = what;
    }
  };
  for (int direction = 0; direction < 8; ++direction) {
    const float angle = static_cast<float>(direction) * std::numbers::pi_v<float> / 4;
    const Vector2 way{std::cos(angle), std::sin(angle)};
    const std::string name = "drag " + std::to_string(direction * 45) + " degrees";
    engine::Input::PressAt(centre);
    step(name);
    // 3000 pixels a second for half a second: past the screen's edge.
    for (float t = dt; t <= 0.5f; t += dt) {
      engine::Input::DragTo(centre + way * (3000 * t));
      step(name);
    }
    engine::Input::DragTo(centre - way * 800.0f);  // flicked back in one frame
    step(name + ", flicked back");
    for (float t = 0; t < 0.5f; t += dt) step(name + ", held");
    engine::Input::ReleaseAt(centre - way * 800.0f);
    for (float t = 0; t < 0.3f; t += dt) step(name + ", released");
  }
  EXPECT_GE(worst, kInside) << "at " << GetParam() << " fps, " << where;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, GameSceneHardDrag, ::testing::Values(10.0f, 30.0f, 60.0f, 120.0f, 240.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

struct EdgeCase {
  float x;  // pixels
  float sign;
  float arrowTurn;
  Vector2 anchor;
};

class GameSceneEdge : public GameSceneTouchTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(GameSceneEdge, AFingerRestingAtAnEdgeKeepsTurningWhileTheHeroStaysInView) {
  const EdgeCase edge = GetParam();
  const Vector2 at{edge.x, 1500};
  engine::Input::PressAt(at);
  Frames(1);
  EXPECT_EQ(scene()->mAutoSlidingState, edge.sign < 0 ? GameScene::AutoSliding::left : GameScene::AutoSliding::right)
      << "the arrow shows before any movement";
  engine::RectTransform* arrow = scene()->ccautoSliding_RectTransform();
  EXPECT_NEAR(arrow->localEulerAngles().z, edge.arrowTurn, 1e-3f);
  EXPECT_EQ(arrow->anchorMin(), edge.anchor);
  EXPECT_EQ(arrow->anchorMax(), edge.anchor);

  const float before = rig()->yawY;
  Seconds(0.2f);
  EXPECT_NEAR(rig()->yawY - before, edge.sign * static_cast<float>(Constants().autoSlidingSpeed) * 0.2f, 0.5f);
  float nearest = 1;
  for (int frame = 0; frame < 120; ++frame) {
    Frames(1);
    nearest = std::min(nearest, HeroInside());
  }
  EXPECT_GE(nearest, kInside) << "the hero stays in view";
  EXPECT_GT(rig()->yawY * edge.sign, 5);
  EXPECT_LT(rig()->yawY * edge.sign, 90) << "short of the rig's limit";
  EXPECT_FLOAT_EQ(scene()->ccautoSliding_Image()->color().a, 1);

  engine::Input::ReleaseAt(at);
  Frames(1);
  Seconds(0.6f);
  EXPECT_NEAR(rig()->yawY, 0, 1e-4f);
  EXPECT_FLOAT_EQ(scene()->ccautoSliding_Image()->color().a, 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, GameSceneEdge,
                         ::testing::Values(EdgeCase{30, -1, 180, {0, 0.5f}}, EdgeCase{1050, 1, 0, {1, 0.5f}}),
                         [](const auto& info) -> std::string {
                           return info.param.sign < 0 ? "LeftEdge" : "RightEdge";
                         });

TEST_F(GameSceneTouchTest, ATouchDuringTheWalkLeavesTheCamerasSmoothnessRising) {
  BehaviorWorkflow::Trigger* first = Stage(0);
  bool walking = false;
  first->onExit.Add(this, [&](BehaviorWorkflow::Trigger*) { walking = true; });
  ASSERT_TRUE(RunUntil([&] { return walking; }, 3));
  Seconds(0.5f);
  TapScreen();
  Seconds(2);
  ASSERT_NE(BehaviorWorkflow::Runtime::instance()->active.Get(), Stage(1)) << "still on the way";
  EXPECT_FLOAT_EQ(rig()->smoothness, static_cast<float>(Constants().moveCameraSmoothness));
}

TEST_F(GameSceneTouchTest, TheTapToStartHintComesBackAWhileAfterEveryRelease) {
  engine::GameObject* hint = scene()->cctaptostart();
  const float interval = static_cast<float>(Constants().showSlideTipsInterval);
  ASSERT_GT(interval, 0);
  Seconds(interval - 1.5f);  // one second has passed since the first tap's release
  EXPECT_FALSE(hint->activeSelf());
  Seconds(0.6f);
  EXPECT_TRUE(hint->activeSelf());
  engine::Input::PressAt({540, 960});
  Frames(1);
  EXPECT_FALSE(hint->activeSelf());
  Seconds(interval + 1);
  EXPECT_FALSE(hint->activeSelf()) << "not while the finger is down";
}

TEST_F(GameSceneTouchTest, SeatedInATurretTheDragsAimItOnceTheFingerIsPutDownAgain) {
  Player* hero = Player::active();
  ASSERT_NE(hero, nullptr);
  auto* battery =
      TovUtils::Instantiate("Entities/MapElement/Interactive/battery001")->GetComponent<InteractiveBattery>();
  ASSERT_NE(battery, nullptr);
  battery->transform()->SetPosition(hero->transform()->position() + engine::Vector3{0, 0, 1});
  Frames(1);
  battery->Init(false);

  engine::Input::PressAt({540, 960});
  Frames(1);
  hero->EnterBattery(battery);  // while the finger is down
  EXPECT_EQ(scene()->mGameState, GameScene::GameState::battery);
  EXPECT_FALSE(scene()->mIsScreenTouching);
  for (int step = 1; step <= 4; ++step) {
    engine::Input::DragTo({540.0f + 30 * static_cast<float>(step), 960});
    Frames(1);
  }
  EXPECT_FLOAT_EQ(battery->mHorizontalAngles, 0) << "this finger no longer aims";
  engine::Input::ReleaseAt({660, 960});
  Frames(1);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(scene()->ccbatterySight_CanvasGroup()->alpha(), 1);
  TargetFollowing* companion = Follower::active()->targetFollowing();
  EXPECT_FLOAT_EQ(companion->following.x, scene()->mFollowerOffsetX - 3) << "the companion steps aside";
  EXPECT_FALSE(scene()->mSightRange->gameObject()->activeSelf());

  PressAndDrag({540, 960}, {90, 0});
  EXPECT_GT(battery->mHorizontalAngles, 0);
  EXPECT_FLOAT_EQ(rig()->yawY, 0) << "the camera stays put";
  engine::Input::ReleaseAt({630, 960});
  Frames(1);

  hero->LeaveBattery();
  EXPECT_EQ(scene()->mGameState, GameScene::GameState::normal);
  Seconds(0.35f);
  EXPECT_FLOAT_EQ(scene()->ccbatterySight_CanvasGroup()->alpha(), 0);
  EXPECT_FLOAT_EQ(companion->following.x, scene()->mFollowerOffsetX);
  EXPECT_TRUE(scene()->mSightRange->gameObject()->activeSelf());
}

}  // namespace
