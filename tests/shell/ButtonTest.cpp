// The game's buttons pressed, slid and released through the event system as
// a finger would: the pressed look on unscaled time, clicks only on release
// over the pressed button, the click sound by key, and the ad impression
// countdown.
#include <gtest/gtest.h>

#include "UIKitFixture.h"
#include "data/GameManager.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Input.h"
#include "shell/CustomButton.h"
#include "shell/SampleSound2D.h"

namespace {

using engine::Input;
using engine::Vector2;

class ButtonTest : public UIKitFixture {
 protected:
  void SetUp() override {
    UIKitFixture::SetUp();
    // Paused: the button's feedback must not depend on game time.
    engine::Time::SetTimeScale(0);
    image_ = MakeImage("buy");
    button_ = image_->gameObject()->AddComponent<CustomButton>();
    button_->graphic = image_.Get();
    button_->onClick.Add(this, [this] { ++clicks_; });
    centre_ = CentreOf(image_->gameObject());
  }
  float Grey() const { return image_->color().x; }

  engine::Ref<engine::Image> image_;
  engine::Ref<CustomButton> button_;
  Vector2 centre_;
  Vector2 away_{1000, 100};
  int clicks_ = 0;
};

TEST_F(ButtonTest, PressGreysAndReleaseOverTheButtonClicksWithItsSoundAndVibration) {
  Input::PressAt(centre_);
  Frames(1);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(Grey(), 0.5f);
  EXPECT_TRUE(button_->mTouched);
  EXPECT_EQ(native_->Count("TapticImpactLight"), 1);
  Input::ReleaseAt(centre_);
  Frames(1);
  EXPECT_EQ(clicks_, 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_EQ(native_->Count("TapticImpactMedium"), 1);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(Grey(), 1);
  EXPECT_FALSE(button_->mTouched);
}

TEST_F(ButtonTest, SlidingOffReleasesAndSlidingBackPressesAgain) {
  Input::PressAt(centre_);
  Frames(1);
  Input::DragTo(away_);
  Frames(1);
  Seconds(0.1f);
  EXPECT_FALSE(button_->mTouched);
  EXPECT_FLOAT_EQ(Grey(), 1);
  Input::DragTo(centre_ + Vector2{5, 5});
  Frames(1);
  Seconds(0.1f);
  EXPECT_TRUE(button_->mTouched);
  EXPECT_FLOAT_EQ(Grey(), 0.5f);
  Input::ReleaseAt(centre_);
  Frames(1);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonTest, LiftingAfterSlidingOffDoesNotClick) {
  Input::PressAt(centre_);
  Frames(1);
  Input::DragTo(away_);
  Frames(1);
  Input::ReleaseAt(away_);
  Frames(1);
  EXPECT_EQ(clicks_, 0);
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1003"));
}

TEST_F(ButtonTest, AnEmptySoundKeyClicksSilently) {
  button_->soundKey = "";
  Input::Tap(centre_);
  Frames(1);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(SampleSound2D::IsEffectPlaying("1003"));
}

TEST_F(ButtonTest, WithoutAGraphicTheCanvasGroupDimsAndDisabledLooksFaded) {
  engine::GameObject* object = MakeImage("group")->gameObject();
  auto* group = object->AddComponent<engine::CanvasGroup>();
  object->AddComponent<CustomButton>();
  Input::PressAt(CentreOf(object));
  Frames(1);
  Seconds(0.1f);
  EXPECT_FLOAT_EQ(group->alpha(), 0.3f);
  object->GetComponent<CustomButton>()->SetEnabled(false);
  EXPECT_FLOAT_EQ(group->alpha(), 0.6f);
}

TEST_F(ButtonTest, WithoutGraphicOrGroupItWarnsAndStillClicks) {
  engine::GameObject* object = MakeImage("bare")->gameObject();
  auto* bare = object->AddComponent<CustomButton>();
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "no graphic or canvas group"));
  int bareClicks = 0;
  bare->onClick.Add(this, [&] { ++bareClicks; });
  Input::Tap(CentreOf(object));
  Frames(1);
  EXPECT_EQ(bareClicks, 1);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ButtonTest, ADisabledButtonTakesNoTaps) {
  button_->SetEnabled(false);
  Input::Tap(centre_);
  Frames(1);
  EXPECT_EQ(clicks_, 0);
}

// Destroying the button from its own click handler, at the end of the frame
// or at once, still lets the click's sound run.
class ButtonSelfDestroy : public ButtonTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ButtonSelfDestroy, IsSafeAndKeepsTheSound) {
  const bool immediate = GetParam();
  button_->onClick.Add(this, [this, immediate] {
    if (immediate) engine::DestroyImmediate(button_->gameObject());
    else engine::Destroy(button_->gameObject());
  });
  Input::Tap(centre_);
  Frames(2);
  EXPECT_EQ(clicks_, 1);
  EXPECT_FALSE(image_);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1003"));
  EXPECT_EQ(Errors(), 0);
}

INSTANTIATE_TEST_SUITE_P(AtFrameEndOrAtOnce, ButtonSelfDestroy, ::testing::Bool(),
                         [](const auto& info) -> std::string { return info.param ? "AtOnce" : "AtFrameEnd"; });

// The impression countdown runs on unscaled time (the fixture pauses the
// game) and restarts with every enable and every new tag.
TEST_F(ButtonTest, TheImpressionCountdownRestartsOnEnableAndRetag) {
  button_->SetAdsTag(GameManager::eAdsTag::reward_coin_getfree);
  Seconds(0.5f);
  button_->SetEnabled(false);
  button_->SetEnabled(true);
  Seconds(0.5f);
  EXPECT_FALSE(button_->mHasTrackAd);
  Seconds(0.125f);
  EXPECT_TRUE(button_->mHasTrackAd);
  button_->SetAdsTag(GameManager::eAdsTag::reward_gem_getfree);
  EXPECT_FALSE(button_->mHasTrackAd);
  Seconds(0.625f);
  EXPECT_TRUE(button_->mHasTrackAd);
}

}  // namespace
