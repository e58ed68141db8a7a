// The turret upgrade offer tapped as a player would: a watched video answers
// true once, a failed one leaves the offer open, and the decline button
// appears after 2 s of wall time whatever the game's pace.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "engine/core/Time.h"
#include "shop/BatteryUpgradePanel.h"

namespace {

class BatteryOffer : public OfferFixture {
 protected:
  // Create hands back no panel, so the open one is looked up by its type after a frame. The result
  // is null when none is open, and callers assert it before use.
  BatteryUpgradePanel* Open() {
    BatteryUpgradePanel::Create([this](bool upgrade) { Record(upgrade); });
    Frames(1);
    return OpenPanel<BatteryUpgradePanel>();
  }
};

TEST_F(BatteryOffer, AWatchedVideoUpgradesOnceAndAPendingOneTakesNoOtherTap) {
  BatteryUpgradePanel* panel = Open();
  ASSERT_TRUE(panel);
  EXPECT_EQ(PopupPanel::sPopupCount, 1);
  // Waits past the 2 s after which the decline button appears. The refused tap on it further down
  // is then due to the pending video and not to a hidden button.
  Seconds(2.5f);
  Tap(panel->ccgetfree());
  ASSERT_EQ(VideosShown(), 1);
  EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"reward_battery_upgrade"});
  // These taps are expected to have no effect: neither a second video nor an answer may come from
  // them while the first video is pending.
  TryTap(panel->ccgetfree());
  TryTap(panel->ccnothanks());
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_TRUE(answers_.empty()) << "the offer waits for its video";

  EndVideo(true);
  EXPECT_EQ(answers_, std::vector<bool>{true});
  EXPECT_FALSE(OpenPanel<BatteryUpgradePanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(BatteryOffer, AFailedVideoLeavesTheOfferOpenToRetryOrDecline) {
  BatteryUpgradePanel* panel = Open();
  ASSERT_TRUE(panel);
  Seconds(2.5f);
  Tap(panel->ccgetfree());
  EndVideo(false);
  EXPECT_TRUE(answers_.empty());
  ASSERT_TRUE(OpenPanel<BatteryUpgradePanel>());

  // From here on no video is available. The tap must then neither count as a watched video nor
  // close the offer, so the player can still decline.
  native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", false);
  Tap(panel->ccgetfree());
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_TRUE(answers_.empty());
  Tap(panel->ccnothanks());
  EXPECT_EQ(answers_, std::vector<bool>{false});
  EXPECT_FALSE(OpenPanel<BatteryUpgradePanel>());
}

TEST_F(BatteryOffer, EachAnswerComesBeforeTheOfferCloses) {
  // The offer is opened twice in one test, so steps_ is emptied first to keep the steps of the two
  // runs apart.
  for (const bool watch : {true, false}) {
    SCOPED_TRACE(watch ? "watched" : "declined");
    steps_.clear();
    BatteryUpgradePanel* panel = Open();
    ASSERT_TRUE(panel);
    WatchClose(panel);
    Seconds(2.5f);
    Tap(watch ? panel->ccgetfree() : panel->ccnothanks());
    if (watch) EndVideo(true);
    // The answer has to come first, so that its handler runs while the offer is still open.
    EXPECT_EQ(steps_, (std::vector<std::string>{watch ? "answer true" : "answer false", "closed"}));
  }
}

TEST_F(BatteryOffer, AnAnswerThatFailsStillClosesTheOffer) {
  // The handler throws, yet the panel must close and the popup count must return to 0. A count
  // left at 1 would go on reporting an open popup.
  BatteryUpgradePanel::Create([](bool) { throw std::runtime_error("the turret is gone"); });
  Frames(1);
  BatteryUpgradePanel* panel = OpenPanel<BatteryUpgradePanel>();
  ASSERT_TRUE(panel);
  Seconds(2.5f);
  Tap(panel->ccnothanks());
  EXPECT_FALSE(OpenPanel<BatteryUpgradePanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

class BatteryOfferPaced : public BatteryOffer, public ::testing::WithParamInterface<float> {};

TEST_P(BatteryOfferPaced, TheDeclineButtonAppearsAfterTwoSecondsOfWallTime) {
  // Set before the offer opens, so the whole wait runs at this scale. At scale 0 a timer on game
  // time would never finish, and at scale 3 it would finish after about 0.67 s, which the check at
  // 1.9 s would catch.
  engine::Time::SetTimeScale(GetParam());
  BatteryUpgradePanel* panel = Open();
  ASSERT_TRUE(panel);
  Seconds(1.9f);
  TryTap(panel->ccnothanks());
  EXPECT_TRUE(answers_.empty()) << "the decline button is not there yet";
  // Brings the total to 2.2 s. The button must have its full scale by then, so any growing-in has
  // to end within 0.2 s of its appearance.
  Seconds(0.3f);
  EXPECT_FLOAT_EQ(panel->ccnothanksTransform()->localScale().x, 1);
  Tap(panel->ccnothanks());
  EXPECT_EQ(answers_, std::vector<bool>{false});
}

INSTANTIATE_TEST_SUITE_P(
    TimeScales, BatteryOfferPaced, ::testing::Values(1.0f, 0.0f, 3.0f), [](const auto& info) -> std::string {
      // Zero is tested first, because it is also below 1 and would otherwise be named "Slow".
      return info.param == 0 ? "Paused" : info.param < 1 ? "Slow" : info.param > 1 ? "Fast" : "Normal";
    });

}  // namespace
