// The home screen's weapon trial offer tapped as a player would: the weapon
// at its last level whatever its stored one, the trial started once after a
// watched video, and the decline button that waits 2 s of game time.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "WeaponOfferFixture.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/Time.h"
#include "shell/LoadingScene.h"
#include "shop/WeaponRecommendPanel.h"

namespace {

// Opens the trial offer with a callback that counts its runs, taps the buttons as game time
// passes, ends the video as watched or not, and checks the count against whether the offer is
// still open. A watched video runs the callback and then closes the offer; a failed one leaves it
// open with its buttons usable. Because the decline button comes in late, tests wait with Seconds
// before a Tap that must land, and use TryTap where nothing should come of it. The derived
// fixtures change only the level table or the time scale and keep this flow.
class WeaponTrialOffer : public WeaponOfferFixture {
 protected:
  WeaponRecommendPanel* Open(ShopData* weapon) {
    WeaponRecommendPanel::Create(weapon, [this] { ++trials_; });
    Frames(1);
    return OpenPanel<WeaponRecommendPanel>();
  }
  int trials_ = 0;
};

// Both kinds at stored level 1 show their last level's values.
struct RowsCase {
  const char* name;
  // A function rather than a pointer, because the parameters are built before any fixture has set
  // up the shop data; the test body calls it once the weapons exist.
  std::function<ShopData*()> weapon;
  std::vector<std::string> rows;
};
class WeaponTrialRows : public WeaponTrialOffer, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(WeaponTrialRows, ShowTheLastLevelWhateverTheStoredOne) {
  const RowsCase c = GetParam();
  ShopData* weapon = c.weapon();
  // With the stored level at 1, the rows can show last-level values only if the panel ignores the
  // stored one.
  ASSERT_EQ(weapon->level(), 1);
  WeaponRecommendPanel* panel = Open(weapon);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->ccWeaponNameTile_WeaponNameTile()->cclevel_Text()->text(), "Max level");
  EXPECT_EQ(panel->ccdescription_Text()->text(), weapon->description());
  std::vector<std::string> rows;
  // Hidden rows are left out, so comparing the whole list also checks that the primary weapon
  // shows two rows and the skill three.
  for (engine::GameObject* row : {panel->ccattrNode(), panel->ccattrNode2(), panel->ccattrNode3()})
    if (row->activeSelf()) rows.push_back(RowText(row));
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(Errors(), 0);
}

// The table's last row for weapon 1001 holds 23.5 and the offer reads 23: the fraction is dropped,
// not rounded up.
INSTANTIATE_TEST_SUITE_P(
    Kinds, WeaponTrialRows,
    ::testing::Values(RowsCase{"Primary", [] { return WeaponOfferFixture::Primary(0); },
                               {"Attack: 23", "Fire rate: 10.16/s"}},
                      RowsCase{"Skill", [] { return WeaponOfferFixture::Skill(0); },
                               {"Attack: 117", "Energy recovery: 6.8/s", "Energy per kill: 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

class WeaponTrialStrongAttack : public WeaponTrialOffer {
 protected:
  // The first weapon's last level attacks for 12500.
  void EditTables() override {
    std::string text = ConfigManager::GetConfigText("WeaponLevelTemplate");
    const std::string last = "1001:10%^%10%^%10%^%10%^%0%^%23.5";
    // If the table no longer holds this row, find returns npos and replace throws, so the test
    // cannot go on with an unedited attack.
    text.replace(text.find(last), last.size(), "1001:10%^%10%^%10%^%10%^%0%^%12500");
    WeaponLevelTemplate::SetSerializeCsv(text);
  }
};

TEST_F(WeaponTrialStrongAttack, ShowsTheAttackInShortForm) {
  WeaponRecommendPanel* panel = Open(Primary(0));
  ASSERT_TRUE(panel);
  EXPECT_EQ(RowText(panel->ccattrNode()), "Attack: 12.5K");
}

TEST_F(WeaponTrialOffer, AWatchedVideoStartsTheTrialOnceAndAPendingOneTakesNoOtherTap) {
  WeaponRecommendPanel* panel = Open(Primary(0));
  ASSERT_TRUE(panel);
  // Waits past the 2 s of the decline button, so that the ignored decline tap below is due to the
  // pending video and not to a button still missing.
  Seconds(2.2f);
  Tap(panel->ccgetfree());
  ASSERT_EQ(VideosShown(), 1);
  EXPECT_EQ(VideoPlacements(), std::vector<std::string>{"reward_maxlevel_weapontrial"});
  TryTap(panel->ccgetfree());
  TryTap(panel->ccnothanks());
  EXPECT_EQ(VideosShown(), 1);
  EXPECT_TRUE(OpenPanel<WeaponRecommendPanel>()) << "the offer waits for its video";

  EndVideo(true);
  EXPECT_EQ(trials_, 1);
  EXPECT_FALSE(OpenPanel<WeaponRecommendPanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(WeaponTrialOffer, AFailedVideoStartsNothingAndLeavesTheOfferToRetryOrDecline) {
  WeaponRecommendPanel* panel = Open(Skill(0));
  ASSERT_TRUE(panel);
  Seconds(2.2f);
  Tap(panel->ccgetfree());
  EndVideo(false);
  EXPECT_EQ(trials_, 0);
  ASSERT_TRUE(OpenPanel<WeaponRecommendPanel>());
  Tap(panel->ccgetfree());
  EXPECT_EQ(VideosShown(), 2) << "the video button works again";
  EndVideo(false);
  Tap(panel->ccnothanks());
  EXPECT_EQ(trials_, 0);
  EXPECT_FALSE(OpenPanel<WeaponRecommendPanel>());
}

TEST_F(WeaponTrialOffer, AWatchedVideoStartsTheTrialBeforeTheOfferCloses) {
  // The callback writes to the same list that receives "closed", which makes the order of the two
  // visible.
  WeaponRecommendPanel::Create(Primary(0), [this] { steps_.push_back("trial"); });
  Frames(1);
  WeaponRecommendPanel* panel = OpenPanel<WeaponRecommendPanel>();
  ASSERT_TRUE(panel);
  WatchClose(panel);
  Seconds(2.2f);
  Tap(panel->ccgetfree());
  EndVideo(true);
  EXPECT_EQ(steps_, (std::vector<std::string>{"trial", "closed"}));
}

TEST_F(WeaponTrialOffer, ATrialThatFailsStillClosesTheOfferSoItCannotStartAgain) {
  WeaponRecommendPanel::Create(Primary(0), [this] {
    // Counted before the throw, so the 1 below shows that the callback ran once even though it
    // failed.
    ++trials_;
    throw std::runtime_error("the level cannot start");
  });
  Frames(1);
  WeaponRecommendPanel* panel = OpenPanel<WeaponRecommendPanel>();
  ASSERT_TRUE(panel);
  Seconds(2.2f);
  Tap(panel->ccgetfree());
  EndVideo(true);
  EXPECT_EQ(trials_, 1);
  EXPECT_FALSE(OpenPanel<WeaponRecommendPanel>());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

TEST_F(WeaponTrialOffer, GoToTheShopOpensTheShopOnTheOfferedWeaponAndStartsNoTrial) {
  WeaponRecommendPanel* panel = Open(Primary(0));
  ASSERT_TRUE(panel);
  Seconds(1.6f);
  Tap(panel->ccgotoshop());
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "WeaponScene");
  EXPECT_EQ(trials_, 0);
}

class WeaponTrialPaced : public WeaponTrialOffer, public ::testing::WithParamInterface<float> {};

TEST_P(WeaponTrialPaced, TheDeclineButtonAppearsAfterTwoSecondsOfGameTime) {
  engine::Time::SetTimeScale(GetParam());
  WeaponRecommendPanel* panel = Open(Primary(0));
  ASSERT_TRUE(panel);
  // The wait is divided by the scale to give 1.9 s of game time in each case: 3.8 s at scale 0.5
  // and 0.95 s at 2. The further 0.3 s brings it to 2.2, so the two checks lie on either side of
  // the 2 s mark.
  Seconds(1.9f / GetParam());
  TryTap(panel->ccnothanks());
  EXPECT_TRUE(OpenPanel<WeaponRecommendPanel>()) << "the decline button is not there yet";
  Seconds(0.3f / GetParam());
  Tap(panel->ccnothanks());
  EXPECT_FALSE(OpenPanel<WeaponRecommendPanel>());
  EXPECT_EQ(trials_, 0);
}

INSTANTIATE_TEST_SUITE_P(
    TimeScales, WeaponTrialPaced, ::testing::Values(1.0f, 0.5f, 2.0f), [](const auto& info) -> std::string {
      return info.param == 0 ? "Paused" : info.param < 1 ? "Slow" : info.param > 1 ? "Fast" : "Normal";
    });

}  // namespace
