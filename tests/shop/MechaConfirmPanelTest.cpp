// The mecha offer tapped as a player would: the installation's first ride is
// free and cannot be declined, later ones cost a video or are declined, and
// the free ride is remembered before anyone hears of it.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "OfferFixture.h"
#include "engine/core/Time.h"
#include "engine/platform/Prefs.h"
#include "shop/MechaConfirmPanel.h"

namespace {

// Drives the offer through its two forms, the free one and the one with a video and a decline
// button, and checks which answers reach the callback. The stored count of free rides selects the
// form: none taken gives the free button alone, and one gives the other two. Open records answers
// in answers_, which keeps growing across the offers of one test. Tests about the later form set
// the count first instead of playing through a free ride.
class MechaOffer : public OfferFixture {
 protected:
  MechaConfirmPanel* Open() {
    MechaConfirmPanel::Create([this](bool board) { Record(board); });
    Frames(1);
    return OpenPanel<MechaConfirmPanel>();
  }
  // Which of the free, video and decline buttons show.
  static std::vector<bool> Shown(MechaConfirmPanel* panel) {
    // The order matters to the comparisons: {true, false, false} is the free form and {false,
    // true, true} the later one.
    return {panel->ccnoadsGet()->activeSelf(), panel->ccgetfree()->activeSelf(), panel->ccnothanks()->activeSelf()};
  }
};

TEST_F(MechaOffer, TheFirstRideIsFreeAndEveryLaterOfferCostsAVideoOrIsDeclined) {
  EXPECT_FALSE(engine::Prefs::HasKey(MechaConfirmPanel::kNoadsGetTimesKey));
  MechaConfirmPanel* first = Open();
  ASSERT_TRUE(first);
  EXPECT_EQ(Shown(first), (std::vector<bool>{true, false, false}));
  Seconds(2.5f);
  Tap(first->ccnoadsGet());
  EXPECT_EQ(answers_, std::vector<bool>{true});
  // The default of 0 makes a count that was never stored fail here, so this proves the write
  // itself.
  EXPECT_EQ(engine::Prefs::store()->GetInt(MechaConfirmPanel::kNoadsGetTimesKey, 0), 1);
  EXPECT_FALSE(OpenPanel<MechaConfirmPanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_EQ(VideosShown(), 0);

  // Two rounds show that a decline does not bring the free form back for the following offer.
  for (int offer = 0; offer < 2; ++offer) {
    SCOPED_TRACE(offer);
    MechaConfirmPanel* later = Open();
    ASSERT_TRUE(later);
    EXPECT_EQ(Shown(later), (std::vector<bool>{false, true, true}));
    Seconds(2.5f);
    Tap(later->ccnothanks());
    EXPECT_FALSE(OpenPanel<MechaConfirmPanel>());
  }
  EXPECT_EQ(answers_, (std::vector<bool>{true, false, false}));
  EXPECT_EQ(MechaConfirmPanel::noadsGetTimes(), 1) << "declines take no free ride";
}

TEST_F(MechaOffer, AnOfferClosedWithoutAnAnswerKeepsTheRideFree) {
  MechaConfirmPanel* panel = Open();
  ASSERT_TRUE(panel);
  // The popup is destroyed from outside, without a button. The key must still be absent
  // afterwards, so opening the free offer may not count as taking it; only the tap does.
  engine::Destroy(panel->gameObject());
  Frames(1);
  EXPECT_TRUE(answers_.empty());
  EXPECT_FALSE(engine::Prefs::HasKey(MechaConfirmPanel::kNoadsGetTimesKey));
  MechaConfirmPanel* next = Open();
  ASSERT_TRUE(next);
  EXPECT_EQ(Shown(next), (std::vector<bool>{true, false, false}));
}

TEST_F(MechaOffer, AFreeRideWhoseAnswerFailsIsStillTaken) {
  // The callback throws to expose the order of steps: a count of 1 afterwards means it was stored
  // before the answer was given. The popup must also close despite the exception, or it would stay
  // over the screen.
  MechaConfirmPanel::Create([](bool) { throw std::runtime_error("the mecha is gone"); });
  Frames(1);
  MechaConfirmPanel* panel = OpenPanel<MechaConfirmPanel>();
  ASSERT_TRUE(panel);
  Tap(panel->ccnoadsGet());
  EXPECT_EQ(MechaConfirmPanel::noadsGetTimes(), 1);
  EXPECT_FALSE(OpenPanel<MechaConfirmPanel>());
  MechaConfirmPanel* next = Open();
  ASSERT_TRUE(next);
  EXPECT_EQ(Shown(next), (std::vector<bool>{false, true, true}));
}

TEST_F(MechaOffer, TheVideoAnswersOnceAndAFailedOneGivesTheButtonsBack) {
  // One ride already taken skips straight to the form with the video.
  MechaConfirmPanel::SetNoadsGetTimes(1);
  MechaConfirmPanel* panel = Open();
  ASSERT_TRUE(panel);
  // The wait goes past the decline button's two seconds, so the ignored tap on it below is due to
  // the pending video and not to its late appearance.
  Seconds(2.5f);
  Tap(panel->ccgetfree());
  ASSERT_EQ(VideosShown(), 1);
  EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"reward_use_mecha"});
  TryTap(panel->ccnothanks());
  TryTap(panel->ccgetfree());
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_TRUE(answers_.empty()) << "the offer waits for its video";

  // A failed video leaves the offer open and unanswered, and the next tap must be able to start a
  // second video.
  EndVideo(false);
  EXPECT_TRUE(answers_.empty());
  ASSERT_TRUE(OpenPanel<MechaConfirmPanel>());
  Tap(panel->ccgetfree());
  EXPECT_EQ(VideosShown(), 2);
  EndVideo(true);
  EXPECT_EQ(answers_, std::vector<bool>{true});
  EXPECT_FALSE(OpenPanel<MechaConfirmPanel>());
  // A ride paid for with a video does not add to the count of free ones.
  EXPECT_EQ(MechaConfirmPanel::noadsGetTimes(), 1);
}

class MechaOfferPaced : public MechaOffer, public ::testing::WithParamInterface<float> {};

TEST_P(MechaOfferPaced, TheDeclineButtonAppearsAfterTwoSecondsOfWallTime) {
  MechaConfirmPanel::SetNoadsGetTimes(1);
  // The scale is set before the offer opens so that its whole delay runs under it. At 0 a delay in
  // game time would never end, and at 3 it would end after about 0.7 seconds, before the first
  // tap.
  engine::Time::SetTimeScale(GetParam());
  MechaConfirmPanel* panel = Open();
  ASSERT_TRUE(panel);
  // The taps fall on both sides of the limit: 1.9 seconds is too early, and 1.9 + 0.3 = 2.2 is
  // late enough.
  Seconds(1.9f);
  TryTap(panel->ccnothanks());
  EXPECT_TRUE(answers_.empty()) << "the decline button is not there yet";
  Seconds(0.3f);
  Tap(panel->ccnothanks());
  EXPECT_EQ(answers_, std::vector<bool>{false});
}

// The values 1, 0 and 3 become Normal, Paused and Fast; the names must differ and hold no dots,
// which rules out printing the float itself.
INSTANTIATE_TEST_SUITE_P(
    TimeScales, MechaOfferPaced, ::testing::Values(1.0f, 0.0f, 3.0f), [](const auto& info) -> std::string {
      return info.param == 0 ? "Paused" : info.param < 1 ? "Slow" : info.param > 1 ? "Fast" : "Normal";
    });

}  // namespace
