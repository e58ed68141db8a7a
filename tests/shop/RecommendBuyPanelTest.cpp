// The trial weapon reminder tapped as a player would: the tried weapon at
// its stored level beside its last level's values, and a late no-thanks
// that plays one end-of-level interstitial before the next level loads.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WeaponOfferFixture.h"
#include "data/LevelManager.h"
#include "shell/LoadingScene.h"
#include "shop/RecommendBuyPanel.h"

namespace {

// Opens the reminder for a weapon and follows its two ways out, the decline button and the shop
// button, to the scene load that each starts. LoadingScene's static state is what the tests read
// to see whether a load has begun. SetUp makes the native side report no interstitial, and tests
// that want one call InterstitialDue before they open the panel. The count of native show calls
// then tells whether an ad was played.
class TrialReminder : public WeaponOfferFixture {
 protected:
  void SetUp() override {
    WeaponOfferFixture::SetUp();
    native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", false);
  }
  RecommendBuyPanel* Open(ShopData* weapon) {
    RecommendBuyPanel::Create(weapon);
    Frames(1);
    return OpenPanel<RecommendBuyPanel>();
  }
  // An interstitial is available and due: past its opening level and its cool-down.
  void InterstitialDue() {
    // This replaces the answer given in SetUp. Availability alone is not enough, so the level
    // index and the time of the last ad are set as well.
    native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", true);
    LevelManager::instance().SetLevelIndex(5);
    GameManager::sLastInterstitialAdTime = -1000;
  }
  int InterstitialsShown() const { return native_->Count("ShowInterstitialAdForTag"); }
};

struct RowsCase {
  const char* name;
  // The weapon is fetched through a function because the parameters are built when the tests are
  // registered, before a fixture has set up the shop data.
  std::function<ShopData*()> weapon;
  std::vector<std::string> rows;
};
class TrialReminderRows : public TrialReminder, public ::testing::WithParamInterface<RowsCase> {};

TEST_P(TrialReminderRows, ShowTheStoredLevelBesideTheLastLevelsValues) {
  const RowsCase c = GetParam();
  ShopData* weapon = c.weapon();
  weapon->SetIsTrial(true);
  RecommendBuyPanel* panel = Open(weapon);
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->ccWeaponNameTile_WeaponNameTile()->cclevel_Text()->text(), "Lv.1/5");
  std::vector<std::string> rows;
  // Hidden rows are skipped, so the comparison also checks how many rows show: two for the primary
  // weapon and three for the skill.
  for (engine::GameObject* row : {panel->ccattrNode(), panel->ccattrNode2(), panel->ccattrNode3()})
    if (row->activeSelf()) rows.push_back(RowText(row));
  EXPECT_EQ(rows, c.rows);
  EXPECT_TRUE(weapon->isTrial()) << "the next scene clears the trial";
  EXPECT_EQ(Errors(), 0);
}

// The attack is expected without its fraction here, 23 and 117, where the max-level offer shows
// 23.5 and 117.5 for the same weapons; the rates keep their decimals.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TrialReminderRows,
    ::testing::Values(RowsCase{"Primary", [] { return WeaponOfferFixture::Primary(0); },
                               {"Attack: 23", "Fire rate: 10.16/s"}},
                      RowsCase{"Skill", [] { return WeaponOfferFixture::Skill(0); },
                               {"Attack: 117", "Energy recovery: 6.8/s", "Energy per kill: 10"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrialReminder, NoThanksWithoutAnInterstitialLoadsTheNextLevelAtOnce) {
  RecommendBuyPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  // The early tap must start nothing at 1.9 seconds, and the same button must work at 2.2.
  Seconds(1.9f);
  TryTap(panel->ccnothanks());
  EXPECT_FALSE(LoadingScene::Loading) << "the decline button is not there yet";
  Seconds(0.3f);
  Tap(panel->ccnothanks());
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(InterstitialsShown(), 0);
}

TEST_F(TrialReminder, NoThanksPlaysOneInterstitialAndLoadsAfterIt) {
  InterstitialDue();
  RecommendBuyPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  Seconds(2.2f);
  Tap(panel->ccnothanks());
  // The second tap comes while the ad is still up; it may neither show another ad nor start the
  // load early.
  TryTap(panel->ccnothanks());
  EXPECT_EQ(InterstitialsShown(), 1);
  EXPECT_FALSE(LoadingScene::Loading) << "the reload waits for the ad";
  // This message plays the part of the native side reporting that the ad was hidden, and it is
  // what releases the load.
  engine::NativeBridge::SendMessage(TovApplication::kObjectName, "callback_didHideAdWithTag", "");
  Frames(1);
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(InterstitialsShown(), 1);
}

TEST_F(TrialReminder, GoToTheShopOpensTheShopWithoutAnInterstitial) {
  // An ad is made due on purpose: without it the zero count below would prove nothing about the
  // shop button.
  InterstitialDue();
  RecommendBuyPanel* panel = Open(Primary(1));
  ASSERT_TRUE(panel);
  Seconds(1.3f);
  Tap(panel->ccgotoshop());
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "WeaponScene");
  EXPECT_EQ(InterstitialsShown(), 0);
}

TEST_F(TrialReminder, AReminderThatCannotOpenGoesOnToTheNextLevel) {
  // A null weapon gives the panel nothing to show. The load must start all the same, or the player
  // would be left with no way on; one error is counted.
  RecommendBuyPanel::Create(nullptr);
  Frames(1);
  EXPECT_FALSE(OpenPanel<RecommendBuyPanel>());
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(Errors(), 1);
}

}  // namespace
