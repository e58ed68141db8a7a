// One finger on the running level: drags turn the camera within its limits
// and it swings back when the finger lifts; a finger resting at a screen edge
// keeps turning; seated in a turret, the same drags aim the turret.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "combat/Follower.h"
#include "combat/InteractiveBattery.h"
#include "combat/Player.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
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
  const Vector2 by{60, -15};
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

TEST_F(GameSceneTouchTest, TheTurnStopsAtTheRigsLimitsAndSwingsBackFromThere) {
  const Vector2 from{540, 960};
  const Vector2 by{500, 700};
  PressAndDrag(from, by);
  EXPECT_FLOAT_EQ(rig()->yawY, 90);
  EXPECT_FLOAT_EQ(rig()->yawX, 30);
  engine::Input::ReleaseAt(from + by);
  Frames(1);
  Seconds(0.3f);  // about half way through an in-out-sine swing from the limits
  EXPECT_NEAR(rig()->yawY, 45, 5);
  EXPECT_NEAR(rig()->yawX, 15, 2);
}

struct EdgeCase {
  float x;  // pixels
  float sign;
  float arrowTurn;
  Vector2 anchor;
};

class GameSceneEdge : public GameSceneTouchTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(GameSceneEdge, AFingerRestingAtAnEdgeKeepsTurningUntilTheLimit) {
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
  Seconds(1);
  EXPECT_NEAR(rig()->yawY - before, edge.sign * static_cast<float>(Constants().autoSlidingSpeed), 1);
  EXPECT_FLOAT_EQ(scene()->ccautoSliding_Image()->color().a, 1);
  Seconds(4);
  EXPECT_FLOAT_EQ(rig()->yawY, edge.sign * 90);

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
