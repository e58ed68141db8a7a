// The game scene's home screen as a player meets it: the upgrade bar that
// the level number unlocks, red dots, the tutorial finger that holds back
// every offer, the offer made on arrival and its trial, the columns that
// slide away while a popup is open, and a new weapon equipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "combat/Follower.h"
#include "data/IShopManager.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopDataSkillWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/TalentManager.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/platform/NativeBridge.h"
#include "home/GameSceneQuickUpgradeBar.h"
#include "shell/GuideFinger.h"
#include "panels/SettingPopupPanel.h"
#include "panels/SignintPage.h"
#include "shell/PopupPanel.h"
#include "shell/LoadingScene.h"
#include "shop/WeaponRecommendPanel.h"
#include "shop/WeaponScene.h"

namespace {

// Most tests here set the level and the balances first and then load the scene again, because
// offers and the tutorial finger are decided on arrival. Popups are looked up by type under the
// scene's canvas.
class GameSceneHome : public GameSceneFixture {
 protected:
  // The native side reports a rewarded ad as available, which the trial in the weapon offer goes
  // on to show.
  void BeforeLoad() override { native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true); }

  // Arrives at the home screen of that level index with nothing offered.
  void ArriveQuietly(int levelIndex) {
    // The order matters: QuietHome marks the offers as made for the level index that is current at
    // that moment, and only a load after both steps arrives at a screen with nothing to offer.
    LevelManager::instance().SetLevelIndex(levelIndex);
    QuietHome();
    Reload();
  }
  bool HasRedDot(const std::string& button) const {
    // A button that cannot be found counts as one without a dot, so a check that a dot is absent
    // does not prove the button is there.
    return Find(button) && TovUtils::FindGameObjectByName(Find(button), "RedDotTips");
  }
  // The first panel of that type under the canvas, or null when none is open.
  template <typename Panel>
  Panel* Open() const {
    const std::vector<Panel*> panels = scene()->ccCanvas()->GetComponentsInChildren<Panel>();
    return panels.empty() ? nullptr : panels.front();
  }
  float AnchoredX(const char* name) const { return Find(name)->rectTransform()->anchoredPosition().x; }
  float BarY() const { return scene()->mGameSceneQuickUpgradeBarRectTransform->anchoredPosition().y; }
  void Deliver(const std::string& method) {
    // Plays the native side's part: the message goes by name to the shell's object, as an ad
    // callback would, and the frame lets the game act on it.
    engine::NativeBridge::SendMessage(TovApplication::kObjectName, method, "");
    Frames(1);
  }
  // Null when no tutorial finger is on show.
  engine::GameObject* Finger() const {
    return GuideFinger::sLastGuideFinger ? GuideFinger::sLastGuideFinger->gameObject() : nullptr;
  }
};

class GameSceneHomeBar : public GameSceneHome, public ::testing::WithParamInterface<int> {};

// The bar must be missing below the unlock level and present from it on. When present, it must
// hang under the home page, and the rect transform the scene keeps for sliding it must be the
// bar's own.
TEST_P(GameSceneHomeBar, IsMadeOnTheHomePageFromItsUnlockLevel) {
  const int levelNumber = GetParam();
  // Level numbers count from 1 and indices from 0, so level number 2 is index 1.
  ArriveQuietly(levelNumber - 1);
  const bool unlocked = levelNumber >= GameManager::config()->constant->quickUpgradeBarUnlockLevel;
  ASSERT_EQ(scene()->mGameSceneQuickUpgradeBar.Get() != nullptr, unlocked);
  if (unlocked) {
    EXPECT_EQ(scene()->mGameSceneQuickUpgradeBar->transform()->parent(), scene()->ccHomePageTransform());
    EXPECT_EQ(scene()->mGameSceneQuickUpgradeBarRectTransform.Get(),
              scene()->mGameSceneQuickUpgradeBar->gameObject()->rectTransform());
  }
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// Both sides of the shipped unlock level 2.
INSTANTIATE_TEST_SUITE_P(LevelNumbers, GameSceneHomeBar, ::testing::Values(1, 2),
                         [](const auto& info) -> std::string { return "Level" + std::to_string(info.param); });

TEST_F(GameSceneHome, RedDotsFollowTheBalancesAndStayOffHiddenButtons) {
  // Coins enough for a draw, so only the hidden button can be the reason for the missing dot.
  GameManager::SetCoin(1000000);
  Frames(1);
  EXPECT_FALSE(HasRedDot("talentBtn")) << "the talent button is hidden at the first level";

  ArriveQuietly(4);
  GameManager::SetCoin(1000000);
  // No frame has run since the coins were set, so the change of balance itself has to update the
  // dots; the same goes for the gems below.
  EXPECT_TRUE(HasRedDot("talentBtn"));
  EXPECT_FALSE(HasRedDot("signinBtn")) << "today's sign-in was taken";
  EXPECT_FALSE(HasRedDot("weaponBtn"));
  GameManager::SetGem(1000000);
  EXPECT_TRUE(HasRedDot("weaponBtn")) << "a weapon is now affordable with gems";
  GameManager::SetCoin(0);
  GameManager::SetGem(0);
  EXPECT_FALSE(HasRedDot("talentBtn"));
  EXPECT_FALSE(HasRedDot("weaponBtn"));
  EXPECT_EQ(TovUtils::FindGameObjectByName(Find("weaponBtn"), "RedDotTips"), nullptr);
}

TEST_F(GameSceneHome, TheFingerPointsAtTheFirstBuyThenAtTheFirstUpgradeAndHoldsBackEveryOffer) {
  // The sign-in is due, as on the first day, and still not offered.
  LevelManager::instance().SetLevelIndex(4);
  // The flags are set one by one because QuietHome would also take the sign-in and finish the
  // upgrade tutorial, and both have to stay open here.
  LevelManager::instance().SetHasShowUnlockWeapon(true);
  LevelManager::instance().SetHasShowWeaponRecommend(true);
  // Gems that can buy a weapon make the buying tutorial due, and it comes before the upgrade
  // tutorial.
  GameManager::SetGem(1000000);
  Reload();
  ASSERT_NE(Finger(), nullptr);
  EXPECT_EQ(Finger()->transform()->parent(), Find("weaponBtn")->transform());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);

  // Nothing to buy: the upgrade tutorial points at the bar's primary slot.
  GameManager::SetGem(0);
  // Without gems the buying tutorial has nothing to point at, while the coins make an upgrade
  // affordable.
  GameManager::SetCoin(1000000);
  Reload();
  ASSERT_NE(Finger(), nullptr);
  EXPECT_EQ(Finger()->transform()->parent(), scene()->mGameSceneQuickUpgradeBar->ccprimaryTransform());
  EXPECT_EQ(PopupPanel::sPopupCount, 0);

  // No tutorial left: the sign-in that is due opens.
  GameManager::SetUpgradeWeaponCompleted(true);
  // The coins are still there, so it is the completed flag alone that takes the finger away and
  // lets the sign-in through.
  Reload();
  EXPECT_EQ(Finger(), nullptr);
  EXPECT_NE(Open<SignintPage>(), nullptr);
}

TEST_F(GameSceneHome, TheUnlockedWeaponIsOfferedOncePerLevelAndItsTrialStartsTheLevel) {
  // The first level index at which the weapon that the previous level leads
  // to is unlocked and not owned.
  LevelManager& levels = LevelManager::instance();
  // The search leaves the level manager at the level it found. The loop's last step still raises
  // index, so a weapon found at index 3 ends the loop with index 4 while the current level stays
  // at 3; the code below therefore uses the manager and never index.
  ShopData* unlocked = nullptr;
  int index = 1;
  for (; index < 30 && !unlocked; ++index) {
    levels.SetLevelIndex(index);
    unlocked = IShopManager::GetNewWeapon(levels.level()->last, false);
  }
  ASSERT_NE(unlocked, nullptr) << "the shipped levels lead to an unlocked weapon";
  QuietHome();
  // QuietHome has just marked this offer as made, so it is opened again as the only one that can
  // appear.
  levels.SetHasShowUnlockWeapon(false);
  Reload();
  WeaponRecommendPanel* offer = Open<WeaponRecommendPanel>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(offer->mShopData, unlocked);
  // Showing the offer sets the flag, before the player has answered; this is what keeps the next
  // arrival from repeating it.
  EXPECT_TRUE(levels.hasShowUnlockWeapon());

  // Coming back to the same level offers something else, or nothing.
  Reload();
  offer = Open<WeaponRecommendPanel>();
  EXPECT_TRUE(!offer || offer->mShopData != unlocked);

  // Clears the flag by hand to bring the same offer back for the trial.
  levels.SetHasShowUnlockWeapon(false);
  Reload();
  offer = Open<WeaponRecommendPanel>();
  ASSERT_NE(offer, nullptr);
  Seconds(2.2f);  // its parts popped in
  ASSERT_TRUE(engine::Input::Click(offer->ccgetfree()));
  Frames(1);
  ASSERT_EQ(native_->Count("ShowIncentivizedAdForTag"), 1);
  // The ad reports its completion first and its closing second, and the level is expected to run
  // only after both.
  Deliver("callback_didCompleteAdWithTag");
  Deliver("callback_didHideAdWithTag");
  EXPECT_TRUE(scene()->mIsGamePlay) << "the trial starts the level at once";
  EXPECT_TRUE(unlocked->isTrial());
  // Indexed by the numeric value of ShopData::Type, so the entries have to stand in the order
  // primary, secondary, skill.
  ShopData* const playing[] = {GameManager::playingPrimaryWeapon,
                               static_cast<ShopData*>(GameManager::playingSecondaryWeapon),
                               static_cast<ShopData*>(GameManager::playingSkillWeapon)};
  EXPECT_EQ(playing[static_cast<int>(unlocked->type())], unlocked);
}

TEST_F(GameSceneHome, ADeclinedOfferLeavesTheHomeScreenWithoutTheSignInThatIsDue) {
  // A level from which the sign-in button shows, offering the weapon the
  // level before it leads to; the first day's sign-in is due.
  LevelManager& levels = LevelManager::instance();
  // The table holds a level number; one less is the index of the first level that shows the
  // sign-in button, and the search for an offered weapon starts there.
  const int signinIndex = GameManager::config()->constant->signinUnlockLevel - 1;
  ShopData* unlocked = nullptr;
  for (int index = signinIndex; index < 30 && !unlocked; ++index) {
    levels.SetLevelIndex(index);
    unlocked = IShopManager::GetNewWeapon(levels.level()->last, false);
  }
  ASSERT_NE(unlocked, nullptr);
  // Without a sign-in due, its absence after the refusal would prove nothing.
  ASSERT_TRUE(GameManager::canSignin());
  GameManager::SetGem(0);  // no tutorial finger
  GameManager::SetUpgradeWeaponCompleted(true);
  Reload();
  WeaponRecommendPanel* offer = Open<WeaponRecommendPanel>();
  ASSERT_NE(offer, nullptr);
  EXPECT_EQ(Open<SignintPage>(), nullptr) << "one offer at a time";
  // The button appears with a delay, and a click before that would not reach it.
  Seconds(2.5f);  // the decline button has popped in
  ASSERT_TRUE(engine::Input::Click(offer->ccnothanks()));
  Frames(1);
  Seconds(1);
  EXPECT_EQ(Open<WeaponRecommendPanel>(), nullptr);
  // Refusing one offer must not bring up the next: the sign-in is still due but waits for another
  // arrival.
  EXPECT_EQ(Open<SignintPage>(), nullptr);
  EXPECT_FALSE(scene()->mIsGamePlay);
  EXPECT_EQ(PopupPanel::sPopupCount, 0);
}

// Draws and coins to spare, but every talent at its top level: a draw could
// win nothing, so the talent button calls for none.
TEST_F(GameSceneHome, TheTalentDotCallsForNoDrawThatCanWinNothing) {
  ArriveQuietly(4);
  GameManager::SetCoin(1000000);
  ASSERT_TRUE(HasRedDot("talentBtn"));
  for (const auto& talent : TalentManager::instance().talentDatas()) {
    // A talent has to be owned before it is upgraded, so those not yet won are given first.
    if (!talent->getted()) talent->Get();
    while (!talent->isMaxLevel()) talent->Upgrade();
  }
  // One coin more than before, so that the balance really changes and the dots are worked out
  // again after the upgrades.
  GameManager::SetCoin(1000001);
  // Draws are left and coins are plentiful, so the missing dot can only come from the talents
  // being at their top level.
  EXPECT_LT(TalentManager::instance().lotteryTimes(), TalentManager::instance().maxLotteryTimes());
  EXPECT_FALSE(HasRedDot("talentBtn"));
}

TEST_F(GameSceneHome, APopupSlidesTheBarAwayAndItsCloseRedrawsTheRedDots) {
  ArriveQuietly(4);
  GameManager::SetCoin(1000000);
  ASSERT_TRUE(HasRedDot("talentBtn"));
  // Lets any movement from the arrival finish before the popup starts its own.
  Seconds(1);
  ASSERT_TRUE(engine::Input::Click(Find("setting")));
  Frames(1);
  SettingPopupPanel* settings = Open<SettingPopupPanel>();
  ASSERT_NE(settings, nullptr);
  Seconds(1);
  // With a popup open the right column stands at 100, the left at -100 and the bar at -30. After
  // the close they must be back at -90, 90 and 400, so a slide that stops halfway or overshoots
  // fails either set.
  EXPECT_FLOAT_EQ(AnchoredX("rightBtns"), 100);
  EXPECT_FLOAT_EQ(AnchoredX("leftBtns"), -100);
  EXPECT_FLOAT_EQ(BarY(), -30);

  // Every draw is used up while the popup is open; no balance changes.
  TalentManager& talents = TalentManager::instance();
  while (talents.lotteryTimes() < talents.maxLotteryTimes()) talents.DrawLottery();
  settings->Close();
  Seconds(1);
  EXPECT_FLOAT_EQ(AnchoredX("rightBtns"), -90);
  EXPECT_FLOAT_EQ(AnchoredX("leftBtns"), 90);
  EXPECT_FLOAT_EQ(BarY(), 400);
  // The draws ran out with the popup open and the coins untouched, so only a redraw on closing can
  // have removed the dot.
  EXPECT_FALSE(HasRedDot("talentBtn"));
}

TEST_F(GameSceneHome, APopupDuringTheLevelTakesThePauseButtonAndTheHintUntilItCloses) {
  ArriveQuietly(4);
  // The tap starts the level, so the popup meets the playing screen and not the home page.
  TapScreen();
  ASSERT_TRUE(scene()->mIsGamePlay);
  SettingPopupPanel* popup = SettingPopupPanel::Create(scene()->ccPopupLayerTransform());
  ASSERT_NE(popup, nullptr);
  Seconds(1);
  // The pause button moves from 0 to -150 while the popup is open and must come back to exactly 0.
  EXPECT_EQ(scene()->ccpause_RectTransform()->anchoredPosition().x, -150);
  // The hint is a delayed call known by its method name; while the popup is open it may not even
  // be waiting.
  EXPECT_FALSE(scene()->IsInvoking("OnDelayShowSlideTips")) << "no hint while the popup is open";

  popup->Close();
  Seconds(1);
  EXPECT_EQ(scene()->ccpause_RectTransform()->anchoredPosition().x, 0);
  EXPECT_TRUE(scene()->IsInvoking("OnDelayShowSlideTips")) << "the hint timer restarted";
}

struct ShopCase {
  const char* button;
  ShopData::Type type;
  // Zero stands for a player who can buy nothing; any other amount must be enough for a weapon of
  // that kind.
  int32_t gems;
};

class GameSceneHomeShopButton : public GameSceneHome, public ::testing::WithParamInterface<ShopCase> {};

TEST_P(GameSceneHomeShopButton, OpensTheShopOnAWeaponTheGemsBuyElseOnTheEquippedOne) {
  const ShopCase& c = GetParam();
  // A late level, at which the buttons of all three weapon kinds have to be clickable.
  ArriveQuietly(29);
  GameManager::SetGem(c.gems);
  Seconds(1);
  // Both possible targets are read from the manager of the case's kind before the click, so they
  // describe the state the button decides on.
  ShopData* forGems = nullptr;
  int32_t equipped = 0;
  switch (c.type) {
    case ShopData::Type::PrimaryWeapon:
      forGems = ShopManagerPrimaryWeapon::Instance()->lastCanGemBuy();
      equipped = ShopManagerPrimaryWeapon::Instance()->selectedIndex();
      break;
    case ShopData::Type::SecondaryWeapon:
      forGems = ShopManagerSecondaryWeapon::Instance()->lastCanGemBuy();
      equipped = ShopManagerSecondaryWeapon::Instance()->selectedIndex();
      break;
    case ShopData::Type::SkillWeapon:
      forGems = ShopManagerSkill::Instance()->lastCanGemBuy();
      equipped = ShopManagerSkill::Instance()->selectedIndex();
      break;
  }
  // Checked in both directions: if a weapon were affordable with 0 gems, or none with plenty, the
  // case would follow the other branch from the one it is named for.
  ASSERT_EQ(forGems != nullptr, c.gems > 0) << "the shipped shop sells a weapon of each kind for gems";
  ASSERT_TRUE(engine::Input::Click(Find(c.button)));
  Frames(1);
  EXPECT_TRUE(LoadingScene::Loading);
  // The button leaves the weapon kind and the index in static fields for the shop scene, so they
  // can be checked while the loading screen is still up.
  EXPECT_EQ(WeaponScene::sShopType, c.type);
  EXPECT_EQ(WeaponScene::sShopDateIndex, forGems ? forGems->index() : equipped);
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameSceneHomeShopButton,
                         ::testing::Values(ShopCase{"weaponBtn", ShopData::Type::PrimaryWeapon, 0},
                                           ShopCase{"weaponBtn", ShopData::Type::PrimaryWeapon, 1000000},
                                           ShopCase{"secondaryWeaponBtn", ShopData::Type::SecondaryWeapon, 1000000},
                                           ShopCase{"skillBtn", ShopData::Type::SkillWeapon, 1000000}),
                         [](const auto& info) -> std::string {
                           // Test names must be unique within a suite, and two cases share
                           // weaponBtn, so the one without gems gets a suffix.
                           return std::string(info.param.button) + (info.param.gems == 0 ? "WithoutGems" : "");
                         });

TEST_F(GameSceneHome, EquippingAnotherPrimaryWeaponArmsTheCompanionWithASparkle) {
  ArriveQuietly(4);
  ShopManagerPrimaryWeapon* primary = ShopManagerPrimaryWeapon::Instance();
  // The second weapon in the list is the one equipped, so there must be at least two.
  ASSERT_GE(primary->datas().size(), 2u);
  ShopDataPrimaryWeapon* other = primary->datas()[1].get();
  other->Get("test");
  primary->SetSelected(other);
  EXPECT_EQ(GameManager::playingPrimaryWeapon, other);
  ASSERT_NE(Follower::active(), nullptr);
  // The scene is not loaded again and no frame has run, so selecting the weapon must itself arm
  // the companion already standing there.
  EXPECT_EQ(Follower::active()->template_(), other->template_());
  EXPECT_NE(TovUtils::FindGameObjectByName(Follower::active()->gameObject(), "mainmenu_upgrade2"), nullptr);
  // The sparkle is a child of the companion and has to remove itself within 3.1 seconds, or every
  // change of weapon would leave another one behind.
  Seconds(3.1f);
  EXPECT_EQ(TovUtils::FindGameObjectByName(Follower::active()->gameObject(), "mainmenu_upgrade2"), nullptr);
}

}  // namespace
