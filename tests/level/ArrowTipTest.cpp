// The world arrow as the task node shows it: held over its target in front
// of the camera, bouncing, retargeted in place, and gone after its fade.
#include <gtest/gtest.h>

#include "level/ArrowTip.h"
#include "tests/level/HudFixture.h"

namespace {

using engine::Vector3;

// The arrow is reached through the static sLastArrowTip, so the helpers below may be called only
// while an arrow is shown; after Hide that reference is empty.
class ArrowTipTest : public HudFixture {
 protected:
  // The holder becomes the camera's child 0. The test without a holder removes it by that index,
  // so nothing may be parented to the camera before it.
  void SetUp() override {
    HudFixture::SetUp();
    engine::GameObject* holder = engine::GameObject::Create("hud3d");
    holder->transform()->SetParent(camera_->transform(), false);
  }
  static engine::Transform* Target(const Vector3& at) {
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform()->SetPosition(at);
    return target->transform();
  }
  // The arrow's screen point and its depth in front of the camera.
  Vector3 ArrowOnScreen() const {
    return camera_->WorldToScreenPoint(ArrowTip::sLastArrowTip->transform()->position());
  }
  static engine::Transform* Icon() { return ArrowTip::sLastArrowTip->cciconTransform(); }
  static float IconAlpha() { return ArrowTip::sLastArrowTip->ccicon_RawImage()->color().a; }

  // For screen points the tolerance is in pixels for x and y, and in world units for z, the depth.
  static void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 0.01f);
    EXPECT_NEAR(a.y, b.y, 0.01f);
    EXPECT_NEAR(a.z, b.z, 0.01f);
  }
};

TEST_F(ArrowTipTest, TheArrowFloatsOverItsTargetAndBouncesAfterItsEntrance) {
  engine::Transform* target = Target({2, 1, 10});
  ArrowTip::Show(target, {0, 1, 0});
  ASSERT_TRUE(ArrowTip::sLastArrowTip);
  EXPECT_EQ(ArrowTip::sLastArrowTip->transform()->parent()->gameObject()->name(), "hud3d");
  EXPECT_EQ(Icon()->localScale(), Vector3(2));
  EXPECT_EQ(Icon()->localPosition(), Vector3(0, 32, 0));
  Frames(1);
  // The target at (2, 1, 10) plus the offset (0, 1, 0) gives (2, 2, 10). The arrow covers that
  // point on the screen but sits at depth 3.5, nearer to the camera than the target.
  const Vector3 over = camera_->WorldToScreenPoint({2, 2, 10});
  ExpectNear(ArrowOnScreen(), {over.x, over.y, 3.5f});
  Seconds(0.2f);
  EXPECT_FLOAT_EQ(IconAlpha(), 1);
  // With the frame and the 0.2 s before it, about 0.65 s have passed: the fade in is done and the
  // icon has shrunk from scale 2 to 1.
  Seconds(0.45f);
  EXPECT_EQ(Icon()->localScale(), Vector3(1));
  // Then between 32 and 0, endlessly.
  float low = 32, high = 0;
  // Low starts at the top and high at the bottom, so each must be moved by a real sample. Sampling
  // once a frame can miss the exact turning points, hence the bounds 4 and 28 instead of 0 and 32.
  for (int i = 0; i < 64; ++i) {
    Frames(1);
    low = std::min(low, Icon()->localPosition().y);
    high = std::max(high, Icon()->localPosition().y);
  }
  EXPECT_LT(low, 4);
  EXPECT_GT(high, 28);

  // The target moves without another Show, so the arrow has to follow it by itself with the same
  // offset: (-3, 0, 12) becomes (-3, 1, 12).
  target->SetPosition({-3, 0, 12});
  Frames(1);
  const Vector3 moved = camera_->WorldToScreenPoint({-3, 1, 12});
  ExpectNear(ArrowOnScreen(), {moved.x, moved.y, 3.5f});
}

TEST_F(ArrowTipTest, ShowingAgainRetargetsTheSameArrowAndADestroyedTargetLeavesItInPlace) {
  ArrowTip::Show(Target({2, 1, 10}), Vector3(0));
  const ArrowTip* arrow = ArrowTip::sLastArrowTip.Get();
  Seconds(1);
  engine::Transform* second = Target({-2, 0, 8});
  ArrowTip::Show(second, Vector3(0));
  EXPECT_EQ(ArrowTip::sLastArrowTip.Get(), arrow);
  EXPECT_EQ(Icon()->localScale(), Vector3(2));  // the entrance again
  EXPECT_FLOAT_EQ(IconAlpha(), 0);
  Frames(1);
  // Read after a frame, once the arrow has moved over the second target. The two frames after the
  // destruction would show it jumping or logging an error.
  const Vector3 placed = ArrowTip::sLastArrowTip->transform()->position();
  engine::Destroy(second->gameObject());
  Frames(2);
  EXPECT_EQ(ArrowTip::sLastArrowTip->transform()->position(), placed);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ArrowTipTest, HideFadesTheArrowAwayAndNeedsNoArrow) {
  ArrowTip::Hide();  // without an arrow: nothing
  ArrowTip::Show(Target({0, 0, 10}), Vector3(0));
  // Hide clears sLastArrowTip at once while the arrow is still fading, so a reference of the
  // test's own is needed to watch it until it is destroyed.
  const engine::Ref<ArrowTip> arrow(ArrowTip::sLastArrowTip.Get());
  Seconds(1);
  ArrowTip::Hide();
  EXPECT_FALSE(ArrowTip::sLastArrowTip);
  Seconds(0.2f);
  ASSERT_TRUE(arrow);
  EXPECT_FLOAT_EQ(arrow->ccicon_RawImage()->color().a, 0);
  // At 0.2 s the arrow is invisible but still exists; by 0.35 s in all it has been destroyed.
  Seconds(0.15f);
  EXPECT_FALSE(arrow);
  // A later Show makes a new arrow.
  ArrowTip::Show(Target({0, 0, 10}), Vector3(0));
  EXPECT_TRUE(ArrowTip::sLastArrowTip);
}

TEST_F(ArrowTipTest, ACameraWithoutAHolderHoldsTheArrowItselfAndNoCameraMeansNoArrow) {
  // Destroyed immediately, because Show looks for the holder in this same frame.
  engine::DestroyImmediate(camera_->transform()->GetChild(0)->gameObject());
  ArrowTip::Show(Target({1, 0, 10}), Vector3(0));
  ASSERT_TRUE(ArrowTip::sLastArrowTip);
  EXPECT_EQ(ArrowTip::sLastArrowTip->transform()->parent(), camera_->transform());
  Frames(1);
  const Vector3 over = camera_->WorldToScreenPoint({1, 0, 10});
  ExpectNear(ArrowOnScreen(), {over.x, over.y, 3.5f});
  ArrowTip::Hide();
  // The same 0.35 s as in the fade test, so the old arrow is gone before the camera is destroyed.
  Seconds(0.35f);

  engine::DestroyImmediate(camera_->gameObject());
  ArrowTip::Show(Target({1, 0, 10}), Vector3(0));
  EXPECT_FALSE(ArrowTip::sLastArrowTip);
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
