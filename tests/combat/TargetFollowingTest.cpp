#include "combat/TargetFollowing.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "support/EngineTest.h"

using engine::GameObject;
using engine::Vector3;

namespace {

class TargetFollowingTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    hero_ = GameObject::Create("hero")->transform();
    follower_ = GameObject::Create("rig")->AddComponent<TargetFollowing>();
    follower_->target = hero_;
  }

  static void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
  }

  engine::Transform* hero_ = nullptr;
  TargetFollowing* follower_ = nullptr;
};

TEST_F(TargetFollowingTest, TheDefaultSmoothnessSnapsToTheOffsetAlongTheTargetsAxes) {
  hero_->SetPosition({10, 0, 0});
  hero_->SetEulerAngles({0, 90, 0});  // forward is world +x, right is world -z
  follower_->following = {1, 2, -5};
  Frames(1);
  ExpectNear(follower_->transform()->position(), {5, 2, -1});
  ExpectNear(follower_->transform()->forward(), glm::normalize(Vector3(10, 0, 0) - Vector3(5, 2, -1)));

  follower_->coordinate = TargetFollowing::Coordinate::world;
  Frames(1);
  ExpectNear(follower_->transform()->position(), {11, 2, -5});
}

TEST_F(TargetFollowingTest, ALowSmoothnessCoversItsShareOfTheWayEachFrame) {
  follower_->orientation = TargetFollowing::Orientation::None;
  follower_->smoothness = 3;
  hero_->SetPosition({0, 0, 100});
  engine().Step(1.0f / 60);  // 3 / 60: 5 % of the way
  EXPECT_NEAR(follower_->transform()->position().z, 5, 1e-3f);
  engine().Step(1.0f / 60);
  EXPECT_NEAR(follower_->transform()->position().z, 9.75f, 1e-3f);

  // Without a rotation of its own, whoever turns the object keeps control.
  follower_->transform()->SetEulerAngles({0, 45, 0});
  engine().Step(1.0f / 60);
  EXPECT_NEAR(follower_->transform()->eulerAngles().y, 45, 1e-3f);
  EXPECT_NEAR(engine::AngleBetween(follower_->mLastRotation, follower_->transform()->rotation()), 0, 1e-3f);
}

TEST_F(TargetFollowingTest, YawsAreClampedAndForwardKeepsTheHeadingLevel) {
  follower_->orientation = TargetFollowing::Orientation::Forward;
  follower_->following = {0, 3, -6};
  follower_->minYawX = -10;
  follower_->maxYawX = 10;
  follower_->yawX = 40;
  follower_->yawY = 15;
  follower_->baseYawY = 5;
  hero_->SetEulerAngles({60, 30, 0});  // the hero looks down
  Frames(2);
  EXPECT_EQ(follower_->yawX, 10);
  const Vector3 euler = follower_->transform()->eulerAngles();
  EXPECT_NEAR(euler.x, 350, 1e-2f);  // level, minus the clamped pitch offset
  EXPECT_NEAR(euler.y, 50, 1e-2f);   // 30 + 15 + 5

  // Limits written the wrong way round bound the yaw all the same.
  follower_->minYawX = 10;
  follower_->maxYawX = -10;
  follower_->yawX = -40;
  Frames(1);
  EXPECT_EQ(follower_->yawX, -10);
}

// A drag that swings the turn from one limit to the other while the rig
// eases keeps the view within the limits of the direction followed: it
// never passes round the back, facing away from the target.
TEST_F(TargetFollowingTest, AnEasedSwingBetweenTheTurnLimitsStaysWithinThemAtEveryFrameRate) {
  follower_->following = {0, 5, -8};
  follower_->baseYawX = 10;
  follower_->minYawY = -100;
  follower_->maxYawY = 100;
  follower_->smoothness = 5;
  for (const float fps : {10.0f, 30.0f, 60.0f, 120.0f, 240.0f}) {
    float worst = 0;
    for (const float turn : {100.0f, -100.0f, 100.0f}) {
      follower_->yawY = turn;
      for (int frame = 0; frame < static_cast<int>(fps) * 2; ++frame) {
        engine().Step(1.0f / fps);
        const Vector3 forward = follower_->transform()->forward();
        const Vector3 toTarget = hero_->position() - follower_->transform()->position();
        const float cosine = glm::dot(glm::normalize(Vector3(forward.x, 0, forward.z)),
                                      glm::normalize(Vector3(toTarget.x, 0, toTarget.z)));
        worst = std::max(worst, glm::degrees(std::acos(std::clamp(cosine, -1.0f, 1.0f))));
      }
    }
    EXPECT_LE(worst, 100.01f) << "at " << fps << " frames a second";
  }
}

// With a camera of its own and a point to keep, the rig never turns so far
// that the point leaves the view: not by yaws slammed from limit to limit,
// not while it eases, and not when what it keeps walks away from the target
// it follows.
TEST_F(TargetFollowingTest, TheKeptPointStaysInsideTheViewWhateverTheYawsAndWhereverItWalks) {
  engine::GameObject* eye = GameObject::Create("eye");
  eye->transform()->SetParent(follower_->transform(), false);
  eye->transform()->SetLocalPosition({0, 2.25f, 0});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->fieldOfView = 50;
  engine::Transform* walker = GameObject::Create("walker")->transform();
  follower_->following = {0, 5, -8};
  follower_->baseYawX = 10;
  follower_->minYawX = -30;
  follower_->maxYawX = 30;
  follower_->minYawY = -90;
  follower_->maxYawY = 90;
  follower_->smoothness = 5;
  follower_->viewCamera = camera;
  follower_->kept = walker;
  follower_->keptPoint = {0, 0.8f, 0};
  for (const float fps : {10.0f, 60.0f, 240.0f}) {
    float worst = 1;
    for (int frame = 0; frame < static_cast<int>(fps) * 6; ++frame) {
      const float t = static_cast<float>(frame) / fps;
      follower_->yawY = std::sin(t * 3) > 0 ? 90.0f : -90.0f;
      follower_->yawX = std::cos(t * 2) > 0 ? 30.0f : -30.0f;
      walker->SetPosition({6 * std::sin(t), 0, 4 * std::cos(t * 0.7f)});
      engine().Step(1 / fps);
      const Vector3 at = camera->WorldToViewportPoint(walker->TransformPoint(follower_->keptPoint));
      worst = std::min({worst, at.z > 0 ? 1.0f : -1.0f, at.x, 1 - at.x, at.y, 1 - at.y});
    }
    EXPECT_GE(worst, follower_->viewMargin - 1e-3f) << "at " << fps << " frames a second";
  }

  // Settled on the target, the yaws stop where the point reaches the
  // margin: a turn right puts it at the left edge, a look up at the bottom.
  follower_->smoothness = 32;
  walker->SetPosition({0, 0, 0});
  const auto shown = [&] { return camera->WorldToViewportPoint(walker->TransformPoint(follower_->keptPoint)); };
  follower_->yawX = 0;
  follower_->yawY = 90;
  Frames(1);
  EXPECT_NEAR(shown().x, follower_->viewMargin, 1e-3f);
  EXPECT_GT(follower_->yawY, 5);
  EXPECT_LT(follower_->yawY, 90);
  follower_->yawX = 30;
  follower_->yawY = 0;
  Frames(1);
  EXPECT_NEAR(shown().y, follower_->viewMargin, 1e-3f);
  EXPECT_LT(follower_->yawX, 30);
}

TEST_F(TargetFollowingTest, AFollowerWhoseTargetIsGoneStaysWhereItWas) {
  hero_->SetPosition({3, 0, 0});
  Frames(1);
  const Vector3 kept = follower_->transform()->position();
  engine::Destroy(hero_->gameObject());
  Frames(3);
  EXPECT_EQ(follower_->transform()->position(), kept);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

TEST_F(TargetFollowingTest, SmoothnessTweensReplaceEachOther) {
  follower_->SetSmoothness(20);
  EXPECT_EQ(follower_->smoothness, 0);
  Seconds(1);
  EXPECT_GT(follower_->smoothness, 0);
  EXPECT_LT(follower_->smoothness, 20);
  // The running tween first jumps to its end; then smoothness comes back to it.
  follower_->ResetSmoothness(0.5f);
  EXPECT_EQ(follower_->smoothness, 0);
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(follower_->smoothness, 20);
  Seconds(2);
  EXPECT_FLOAT_EQ(follower_->smoothness, 20);  // the first tween is gone
}

}  // namespace
