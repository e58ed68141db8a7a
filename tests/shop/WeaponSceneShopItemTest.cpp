// The weapon shop's item panel as a player taps it: its view follows the
// weapon's lock, ownership and level and the balances at the next frame;
// paid steps spend exactly what the tap can afford; free steps and the
// video buy pay through a video behind the shared countdown; a gem buy
// acquires and equips, or opens the free-gem box.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "data/LevelManager.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "shell/GuideFinger.h"
#include "panels/CurrencyGetfreeBox.h"
#include "panels/TokenBox.h"
#include "shell/LoadingScene.h"
#include "shell/SampleSound2D.h"
#include "shell/Tips.h"
#include "shop/WeaponBreakDisplayPanel.h"
#include "shop/WeaponSceneShopItem.h"
#include "support/StoredOnDisk.h"

namespace {

using engine::GameObject;

// Drives the shop's item panel through taps, balance changes and finished videos, and judges it by
// its active nodes, the weapons' levels, the event stream and the values on disk. A test first
// brings the weapon and the balances to the wanted state, then calls Show, which points the panel
// at the weapon and runs the frame that draws it. A weapon or balance changed directly after that
// needs a further frame before the nodes are read. The last tests look at storage, where a price
// and what it buys must be kept or undone together.
const char* const kViews[] = {"lockNode", "buyNode", "controlNode", "decsNode"};
// Buttons() reports names in this order, whatever their place in the scene, so expected lists must
// follow it, with "equip" after the upgrade and break buttons.
const char* const kButtons[] = {"upgrade", "upgradeGetfree", "break", "breakGetfree", "equip", "gemBuy", "adsBuy"};

class ShopItem : public ShopFixture {
 protected:
  // The panel shows no icons, so the shipped sprite names may stay.
  void EditTables() override {
    // The scatter gun without its unlock text.
    std::string primaries = ConfigManager::GetConfigText("PrimaryWeaponTemplate");
    const std::string scatter = "%^%4%^%@5204%^%";
    // The separators stay on both sides of the emptied field, so the columns after it do not
    // shift. A fragment that is not found makes replace throw.
    primaries.replace(primaries.find(scatter), scatter.size(), "%^%4%^%%^%");
    PrimaryWeaponTemplate::SetSerializeCsv(primaries);
    // Star counts outside the scale, and a break-through price in the thousands.
    std::string levels = ConfigManager::GetConfigText("WeaponLevelTemplate");
    // Three rows of weapon 1001 change: level 2 gets 12 stars, level 3 gets -3, and the
    // break-through at level 5 costs 12500. The star, price and storage tests below count on these
    // numbers.
    for (const auto& [from, to] : {std::pair<std::string, std::string>{"1001:2%^%2%^%", "1001:2%^%12%^%"},
                                   {"1001:3%^%3%^%", "1001:3%^%-3%^%"},
                                   {"1001:5%^%5%^%5%^%5%^%20%^%", "1001:5%^%5%^%5%^%5%^%12500%^%"}})
      levels.replace(levels.find(from), from.size(), to);
    WeaponLevelTemplate::SetSerializeCsv(levels);
  }
  void SetUp() override {
    ShopFixture::SetUp();
    // Past the start-up's first countdown.
    Seconds(1.1f);
  }
  WeaponSceneShopItem* Show(ShopData& weapon) {
    // The panel is made once per test, so a second Show exercises the switch from one weapon to
    // the next and not a fresh panel. The node helpers read item_, so Show has to come before
    // them.
    if (!item_) item_ = WeaponSceneShopItem::Create(canvas_->transform());
    item_->SetShopData(&weapon);
    Frames(1);
    return item_;
  }
  GameObject* Node(const char* name) const { return TovUtils::FindGameObjectByNameInAllChildren(item_->gameObject(), name); }
  std::string TextOf(const char* name) const { return Node(name)->GetComponent<engine::Text>()->text(); }
  // Hides the fixture's Shown for a single object, which is why the call inside names ShopFixture.
  // The result keeps the order of the names passed in.
  std::vector<std::string> Shown(const std::vector<const char*>& names) const {
    std::vector<std::string> shown;
    for (const char* name : names)
      if (ShopFixture::Shown(Node(name))) shown.push_back(name);
    return shown;
  }
  std::vector<std::string> Views() const { return Shown({std::begin(kViews), std::end(kViews)}); }
  std::vector<std::string> Buttons() const { return Shown({std::begin(kButtons), std::end(kButtons)}); }
  std::vector<float> Stars() const {
    std::vector<float> fills;
    engine::Transform* stars = Node("stars")->transform();
    for (int i = 0; i < stars->childCount(); ++i)
      fills.push_back(TovUtils::FindComponent<engine::Image>(stars->GetChild(i)->gameObject(), "star")->fillAmount());
    return fills;
  }
  // Collects the "method" value of the events with this name, in the order they were recorded, so
  // back() is the latest reason.
  std::vector<std::string> Reasons(const std::string& event) const {
    std::vector<std::string> reasons;
    for (const Event& e : Events())
      if (e.name == event)
        for (const auto& [key, value] : e.params)
          if (key == "method") reasons.push_back(value);
    return reasons;
  }
  int BreakDisplays() const {
    return static_cast<int>(popupLayer_->GetComponentsInChildren<WeaponBreakDisplayPanel>().size());
  }
  static void Own(ShopData& weapon, int level) {
    // Get is skipped for a weapon already owned, so a test can call Own repeatedly on one weapon
    // to raise it further.
    if (!weapon.getted()) weapon.Get("test");
    LevelUpTo(weapon, level);
  }

  WeaponSceneShopItem* item_ = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(ShopItem, TheViewFollowsLockOwnershipAndLevel) {
  // Level 2: the gatling is for sale, the scatter gun still locked.
  LevelManager::instance().SetLevelIndex(1);
  Show(Primary(3));
  EXPECT_EQ(Views(), Names{"lockNode"});

  Show(Primary(1));
  EXPECT_EQ(Views(), (Names{"buyNode", "decsNode"}));
  EXPECT_EQ(Buttons(), Names{"gemBuy"}) << "sold for gems only";
  // The attack row uses the short number form of descriptionKM, while the fire rate uses the plain
  // description.
  EXPECT_EQ(TextOf("attDesc1"), Primary(1).attributeSet().Item(AttributeType::atk)->descriptionKM());
  EXPECT_EQ(TextOf("attDesc2"), Primary(1).attributeSet().Item(AttributeType::atk_hz)->description());

  Primary(3).Get("test");
  Show(Primary(3));
  EXPECT_EQ(Views(), (Names{"controlNode", "decsNode"})) << "owned ahead of its level, the lock does not show";

  Own(Primary(0), 10);
  Show(Primary(0));
  EXPECT_EQ(Buttons(), Names{"equip"}) << "the last level offers nothing more";

  Show(Skill(0));
  EXPECT_EQ(Views(), Names{"lockNode"});
  // The index counts from zero, so 3 is level 4, where this skill is no longer locked and its
  // attribute rows can be read.
  LevelManager::instance().SetLevelIndex(3);
  Show(Skill(0));
  EXPECT_EQ(TextOf("attDesc2"), Skill(0).attributeSet().Item(AttributeType::energy_recover)->description())
      << "a skill shows its energy recovery";
}

TEST_F(ShopItem, ALockedWeaponWithoutItsOwnTextShowsItsLevelAndTheIconMovesWithTheText) {
  Show(Primary(3));
  EXPECT_EQ(TextOf("unlockDesc"), "Unlocks at level 4");
  const float width = Node("unlockDesc")->GetComponent<engine::Text>()->preferredWidth();
  // The icon's offset is half the text width plus 40 to the left: a text 200 wide puts it at x =
  // -140.
  EXPECT_EQ(Node("lockIcon")->rectTransform()->anchoredPosition(), (engine::Vector2{-0.5f * width - 40, 0}));
  Show(Primary(2));
  EXPECT_EQ(TextOf("unlockDesc"), "Unlocks at level 3; watch videos to get it") << "its own text";
  // Compared with the offset for the previous text: had the icon not been moved for this weapon,
  // the two would be equal.
  EXPECT_NE(Node("lockIcon")->rectTransform()->anchoredPosition().x, -0.5f * width - 40);
}

TEST_F(ShopItem, StarsShowHalfStepsAndCountsOutsideTheScaleShowTheNearestEnd) {
  const struct {
    int level;
    std::vector<float> fills;
  } cases[] = {{1, {0.5f, 0, 0, 0, 0}}, {2, {1, 1, 1, 1, 1}}, {3, {0, 0, 0, 0, 0}},
               {7, {1, 1, 1, 0.5f, 0}}, {10, {1, 1, 1, 1, 1}}};
  for (const auto& c : cases) {
    Own(Primary(0), c.level);
    Show(Primary(0));
    EXPECT_EQ(Stars(), c.fills) << "level " << c.level;
  }
}

TEST_F(ShopItem, TheUpgradeButtonFollowsTheCoinsAndShowsTheDiscount) {
  Own(Primary(0), 1);
  const int cost = Primary(0).upgradeCost();
  // Coins equal to the cost are enough for the paid button; one coin less swaps it for the video
  // button.
  GameManager::SetCoin(cost);
  Show(Primary(0));
  EXPECT_EQ(Buttons(), (Names{"upgrade", "equip"}));
  EXPECT_EQ(TextOf("goldUpgradePrice"), GameManager::KM(cost));
  EXPECT_FALSE(ShopFixture::Shown(Node("discount"))) << "no discount without a bargain talent";

  GameManager::SetCoin(cost - 1);
  Frames(1);
  EXPECT_EQ(Buttons(), (Names{"upgradeGetfree", "equip"}));

  // A factor of 0.85 leaves 85% of the price, hence "-15%". The discount is already in
  // upgradeCost(), so the panel must not apply it a second time.
  const AttributeUnitPtr bargain = Talent("508", 0.85f);
  GameManager::SetCoin(100000);
  Frames(1);
  EXPECT_EQ(TextOf("goldUpgradeDiscount"), "-15%");
  EXPECT_TRUE(ShopFixture::Shown(Node("discount")));
  EXPECT_EQ(TextOf("goldUpgradePrice"), GameManager::KM(Primary(0).upgradeCost()));
  EXPECT_LT(Primary(0).upgradeCost(), cost);

  GameManager::SetCoin(0);
  Frames(1);
  // activeSelf reads the badge's own flag whatever its parents do, so this checks that the redraw
  // without coins did not touch the flag.
  EXPECT_TRUE(Node("discount")->activeSelf()) << "short of coins the badge is left as it was";
}

TEST_F(ShopItem, PaidStepsSpendWhatTheyCostAndStaleTapsSpendNothing) {
  // Level 4 is one step short of the first break-through, so a single paid upgrade leads straight
  // to the break button.
  Own(Primary(0), 4);
  const int cost = Primary(0).upgradeCost();
  GameManager::SetCoin(cost);
  GameManager::SetGem(100000);
  int upgrades = 0;
  Show(Primary(0))->onUpgrade.Add(this, [&] { ++upgrades; });
  Tap(Node("upgrade"));
  EXPECT_EQ(Primary(0).level(), 5);
  EXPECT_EQ(GameManager::coin(), 0);
  EXPECT_EQ(upgrades, 1);
  EXPECT_EQ(Reasons("gt_cost_coins"), std::vector<std::string>{"shop_PrimaryWeapon_1001_upgrade"});

  // A break-through is due: paid in gems, its price in short form.
  EXPECT_EQ(Buttons(), (Names{"break", "equip"}));
  EXPECT_EQ(TextOf("gemBreakPrice"), "12.5K");
  Tap(Node("break"));
  EXPECT_EQ(Primary(0).level(), 6);
  // The label is shortened to 12.5K, but the tap spends the full 12500, leaving 87500.
  EXPECT_EQ(GameManager::gem(), 100000 - 12500);
  EXPECT_EQ(Reasons("gt_cost_coins").back(), "shop_PrimaryWeapon_1001_break");
  EXPECT_EQ(BreakDisplays(), 1);
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1005"));

  // The balance changes after the redraw: the button still shows, the tap pays nothing.
  GameManager::SetCoin(Primary(0).upgradeCost());
  Frames(1);
  ASSERT_TRUE(ShopFixture::Shown(Node("upgrade")));
  // Click only queues the tap, which arrives in the next frame. The coins are gone by then, so the
  // handler has to check the balance again and not rely on the button having been drawn.
  engine::Input::Click(Node("upgrade"));
  GameManager::SetCoin(0);
  Frames(1);
  EXPECT_EQ(Primary(0).level(), 6);

  // At the last row a break tap pays nothing.
  Own(Primary(0), 10);
  GameManager::SetGem(100000);
  // The handler is called directly because the break button does not show at the last level. Its
  // own check must hold: the gems stay at 100000 and no second display opens.
  item_->OnClickBreak();
  EXPECT_EQ(GameManager::gem(), 100000);
  EXPECT_EQ(BreakDisplays(), 1);
}

TEST_F(ShopItem, FreeStepsPayThroughAVideoAfterTheCountdown) {
  Own(Primary(0), 1);
  GameManager::SetCoin(0);
  GameManager::SetGem(0);
  Show(Primary(0));
  ASSERT_EQ(Buttons(), (Names{"upgradeGetfree", "equip"}));
  Tap(Node("upgradeGetfree"));
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  EXPECT_EQ(Primary(0).level(), 2);
  // A step paid by video takes no coins, so the balance stays at 0 and does not go negative.
  EXPECT_EQ(GameManager::coin(), 0);

  // The level-up started the countdown: a tap only warns until it ends.
  EXPECT_FLOAT_EQ(Node("upgradeGetfreeCountdown")->GetComponent<engine::Image>()->fillAmount(), 1);
  Tap(Node("upgradeGetfree"));
  EXPECT_EQ(VideosShown(), 1);
  ASSERT_TRUE(Tips::sLastTips);
  EXPECT_EQ(Tips::sLastTips->ccText_Text()->text(), GameManager::GetText("@7005"));
  // The fill runs from 1 down to 0 in about a second. When it ends the button swings for a moment,
  // and one second later its angle is back at 0.
  Seconds(1.1f);
  EXPECT_FLOAT_EQ(Node("upgradeGetfreeCountdown")->GetComponent<engine::Image>()->fillAmount(), 0);
  EXPECT_GT(std::abs(Node("upgradeGetfree")->transform()->localEulerAngles().z), 0.01f) << "it punches";
  Seconds(1);
  EXPECT_NEAR(Node("upgradeGetfree")->transform()->localEulerAngles().z, 0, 1e-3f);

  // A video that is not watched to the end pays nothing.
  Tap(Node("upgradeGetfree"));
  engine::NativeBridge::SendMessage(TovApplication::kObjectName, "callback_didShowAdWithTag", "");
  EndVideo(false);
  EXPECT_EQ(Primary(0).level(), 2);

  LevelUpTo(Primary(0), 5);
  // Lets the countdown run out again, since a tap during it would bring up the tip and no video.
  Seconds(1.1f);
  ASSERT_EQ(Buttons(), (Names{"breakGetfree", "equip"}));
  Tap(Node("breakGetfree"));
  engine::NativeBridge::SendMessage(TovApplication::kObjectName, "callback_didShowAdWithTag", "");
  EndVideo(true);
  EXPECT_EQ(Primary(0).level(), 6);
  EXPECT_EQ(GameManager::gem(), 0);
  EXPECT_EQ(BreakDisplays(), 1);
  // The countdown is shared by the free steps: the break just made also holds back the upgrade
  // button.
  Tap(Node("upgradeGetfree"));
  EXPECT_EQ(Tips::sLastTips->ccText_Text()->text(), GameManager::GetText("@7005"));
  std::vector<std::string> types;
  // Level-ups made by the test helpers carry "test" as their first parameter and are left out, so
  // just the two steps paid by video remain.
  for (const Event& e : Events())
    if (e.name == "gt_equ_growup" && e.params.front().second != "test") types.push_back(e.params.front().second);
  EXPECT_EQ(types, (std::vector<std::string>{"upgrade_getfree", "break_getfree"}));
}

TEST_F(ShopItem, AVideoPaysTheWeaponTappedEvenWhenAnotherIsShownByThen) {
  Own(Primary(0), 1);
  Own(Primary(1), 1);
  GameManager::SetCoin(0);
  Show(Primary(0));
  Tap(Node("upgradeGetfree"));
  // The panel moves on while the video is still open. The reward must go to the weapon remembered
  // at the tap, not to the one the panel shows when the video ends.
  Show(Primary(1));
  EndVideo(true);
  EXPECT_EQ(Primary(0).level(), 2);
  EXPECT_EQ(Primary(1).level(), 1);
}

TEST_F(ShopItem, VideoPlacementsNameTheStepAndTheKind) {
  using Tag = GameManager::eAdsTag;
  const struct {
    ShopData* weapon;
    Tag upgrade, breakTag, buy;
  } cases[] = {
      {&Primary(0), Tag::reward_shop_upgrade_primaryweapon, Tag::reward_shop_break_primaryweapon,
       Tag::reward_shop_buy_primaryweapon},
      {&Secondary(0), Tag::reward_shop_upgrade_secondaryweapon, Tag::reward_shop_break_secondaryweapon,
       Tag::reward_shop_buy_secondaryweapon},
      {&Skill(0), Tag::reward_shop_upgrade_skillweapon, Tag::reward_shop_break_skillweapon,
       Tag::reward_shop_buy_skillweapon}};
  for (const auto& c : cases) {
    Show(*c.weapon);
    // The placement depends on the step asked for and on the kind of the weapon shown, so Show has
    // to come first. Nine different tags are expected for three steps and three kinds.
    EXPECT_EQ(item_->GetAdsTag("Upgrade"), c.upgrade) << c.weapon->key();
    EXPECT_EQ(item_->GetAdsTag("break"), c.breakTag) << c.weapon->key();
    EXPECT_EQ(item_->GetAdsTag("buy"), c.buy) << c.weapon->key();
  }
}

TEST_F(ShopItem, VideosCountTowardTheWeaponUntilItIsGrantedAndEquipped) {
  LevelManager::instance().SetLevelIndex(2);
  ShopData& bubbles = Primary(2);
  ASSERT_EQ(bubbles.getAdsTimes(), 3);
  // A gem price of 0 means the weapon is not sold for gems, not that it is free, so the gem button
  // stays hidden.
  ASSERT_EQ(bubbles.getGemPrice(), 0);
  int getted = 0;
  Show(bubbles)->onGetted.Add(this, [&] { ++getted; });
  EXPECT_EQ(Buttons(), Names{"adsBuy"}) << "not sold for gems";
  EXPECT_EQ(TextOf("adsBuyTimes"), "0/3");
  Tap(Node("adsBuy"));
  EndVideo(true);
  Frames(1);
  EXPECT_EQ(TextOf("adsBuyTimes"), "1/3");
  for (int i = 0; i < 2; ++i) {
    Tap(Node("adsBuy"));
    engine::NativeBridge::SendMessage(TovApplication::kObjectName, "callback_didShowAdWithTag", "");
    EndVideo(true);
  }
  EXPECT_TRUE(bubbles.getted());
  // onGetted fires once, at the third video, and not for the two that only raised the count.
  EXPECT_EQ(getted, 1);
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected(), &bubbles) << "a weapon got is equipped";
  Frames(1);
  EXPECT_EQ(Views(), (Names{"controlNode", "decsNode"}));
}

TEST_F(ShopItem, AGemBuyOfTheTutorialWeaponEndsTheTutorialAndEquipsIt) {
  LevelManager::instance().SetLevelIndex(1);
  GameManager::SetGem(60);
  ShopData& gatling = Primary(1);
  // The tutorial picks a weapon the player can pay for, so the 60 gems must be set before this
  // check and before Show. With 59, as in the next test, there is no tutorial weapon.
  ASSERT_EQ(IShopManager::purchasablePrimaryWeapon(), &gatling);
  Show(gatling);
  ASSERT_TRUE(GuideFinger::sLastGuideFinger) << "the finger points at the gem button";
  EXPECT_EQ(GuideFinger::sLastGuideFinger->transform()->parent(), Node("gemBuy")->transform());
  EXPECT_EQ(Node("gemBuyPrice")->GetComponent<engine::Text>()->color(), engine::Color(1, 1, 1, 1));
  Tap(Node("gemBuy"));
  EXPECT_FALSE(GuideFinger::sLastGuideFinger);
  EXPECT_TRUE(GameManager::guideBuyPrimaryWeaponCompleted());
  EXPECT_TRUE(gatling.getted());
  EXPECT_EQ(GameManager::gem(), 0);
  EXPECT_EQ(Reasons("gt_cost_coins"), std::vector<std::string>{"shop_buy_PrimaryWeapon_1002"});
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected(), &gatling);
}

TEST_F(ShopItem, AGemBuyShortOfGemsShowsThePriceInRedAndOpensTheFreeGemBox) {
  ASSERT_TRUE(TokenBox::Create(topLayer_->transform()));
  LevelManager::instance().SetLevelIndex(1);
  GameManager::SetGem(59);
  Show(Primary(1));
  EXPECT_EQ(TextOf("gemBuyPrice"), "60");
  EXPECT_EQ(Node("gemBuyPrice")->GetComponent<engine::Text>()->color(), engine::Color(1, 0, 0, 1));
  Tap(Node("gemBuy"));
  EXPECT_FALSE(Primary(1).getted());
  EXPECT_EQ(GameManager::gem(), 59);
  EXPECT_FALSE(GameManager::guideBuyPrimaryWeaponCompleted()) << "not the tutorial's weapon while unaffordable";
  EXPECT_EQ(canvas_->GetComponentsInChildren<CurrencyGetfreeBox>().size(), 1u);
}

TEST_F(ShopItem, EquipMakesTheWeaponTheSelectionAndGoesBackToTheGame) {
  Own(Primary(1), 1);
  // Owned but not yet selected, so the selection checked below can only come from the tap.
  Show(Primary(1));
  Tap(Node("equip"));
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected(), &Primary(1));
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
}

TEST_F(ShopItem, TheUnlockButtonGoesToPlay) {
  Show(Primary(5));
  Tap(Node("unlock"));
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
}

TEST_F(ShopItem, ItRedrawsOnlyAfterAChangeOfItsOwnWeaponOrTheBalances) {
  Own(Primary(0), 1);
  Own(Primary(1), 1);
  GameManager::SetCoin(100000);
  // Showing the other weapon first makes the panel listen to it and then let go, so its upgrade
  // below tests the removed subscription.
  Show(Primary(1));
  Show(Primary(0));
  engine::Text* price = Node("goldUpgradePrice")->GetComponent<engine::Text>();
  price->SetText("untouched");
  Frames(2);
  Primary(1).Upgrade("test");
  Frames(1);
  EXPECT_EQ(price->text(), "untouched") << "nothing it shows changed; the weapon let go of no longer reaches it";
  Primary(0).Upgrade("test");
  Frames(1);
  EXPECT_EQ(price->text(), GameManager::KM(Primary(0).upgradeCost()));
  price->SetText("untouched");
  // The gem balance has no part in this coin price, yet the price is rewritten: a change in either
  // balance redraws the panel.
  GameManager::SetGem(1);
  Frames(1);
  EXPECT_EQ(price->text(), GameManager::KM(Primary(0).upgradeCost()));
}

TEST_F(ShopItem, APanelGoneNoLongerHearsItsWeaponOrTheBalances) {
  Show(Primary(0));
  engine::DestroyImmediate(item_->gameObject());
  Frames(1);
  EXPECT_TRUE(Primary(0).onUpgraded.empty());
  EXPECT_TRUE(Primary(0).onGetted.empty());
  GameManager::SetCoin(5);  // would reach a freed panel
  Primary(0).Upgrade("test");
  Frames(1);
}

// A kill between the price and what it buys must keep neither.
TEST_F(ShopItem, EachPurchaseReachesTheFileWhole) {
  std::vector<int32_t> onDisk;
  // Reads the file at the moment the balance event fires. It must still hold the old amount then,
  // as the new balance is stored together with the step it pays for.
  GameManager::onCoinChanged.Add(this, [&](int32_t) { onDisk.push_back(testsupport::IntOnDisk("coin")); });
  GameManager::onGemChanged.Add(this, [&](int32_t) { onDisk.push_back(testsupport::IntOnDisk("gem")); });
  Own(Primary(0), 4);
  const int cost = Primary(0).upgradeCost();
  GameManager::SetCoin(cost);
  GameManager::SetGem(100000);
  Show(Primary(0));
  // Drops the entries left by the balance setup above, so that one tap accounts for what follows.
  onDisk.clear();
  Tap(Node("upgrade"));
  // One entry holding the old balance shows a single change, not yet stored while it is announced;
  // after the tap the file has 0 coins and level 5.
  EXPECT_EQ(onDisk, std::vector<int32_t>{cost});
  EXPECT_EQ(testsupport::IntOnDisk("coin"), 0);
  EXPECT_EQ(testsupport::IntOnDisk(Primary(0).id() + "level"), 5);

  onDisk.clear();
  Tap(Node("break"));
  EXPECT_EQ(onDisk, std::vector<int32_t>{100000});
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 100000 - 12500);
  EXPECT_EQ(testsupport::IntOnDisk(Primary(0).id() + "level"), 6);

  // The gatling for 60 gems.
  LevelManager::instance().SetLevelIndex(1);
  GameManager::SetGem(60);
  Show(Primary(1));
  onDisk.clear();
  Tap(Node("gemBuy"));
  EXPECT_EQ(onDisk, std::vector<int32_t>{60});
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 0);
  EXPECT_EQ(testsupport::IntOnDisk(Primary(1).id()), 1);
  // The balance events are static and outlive the test, while the handlers write to a local vector
  // by reference, so they have to be removed before it goes away.
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

// A grant that throws half-way through a purchase takes the price back with
// it, in memory, on disk and on the screens, and the stream tells of neither;
// a whole purchase is told of only once it is stored.
TEST_F(ShopItem, APurchaseIsToldOnceStoredAndAGrantThatThrowsUndoesIt) {
  LevelManager::instance().SetLevelIndex(1);
  GameManager::SetGem(90);
  ShopData& gatling = Primary(1);
  Show(gatling);
  const auto told = [this] {
    std::vector<std::string> names;
    for (const std::string& name : EventNames())
      if (name == "gt_cost_coins" || name == "gt_get_equ") names.push_back(name);
    return names;
  };
  std::vector<int32_t> balances;
  GameManager::onGemChanged.Add(this, [&](int32_t gems) { balances.push_back(gems); });
  // The throw comes from a listener of the grant, when the 60 gems are already taken: 90 falls to
  // 30 and must return to 90.
  gatling.onGetted.Add(this, [](ShopData*, const std::string&) { throw std::runtime_error("the grant broke"); });
  native_->ClearCalls();
  log_->Clear();
  Tap(Node("gemBuy"));
  EXPECT_FALSE(gatling.getted());
  EXPECT_EQ(GameManager::gem(), 90);
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 90);
  // The weapon's key reads -1 here, where a completed purchase leaves 1, so nothing of the failed
  // grant was stored.
  EXPECT_EQ(testsupport::IntOnDisk(gatling.id()), -1);
  EXPECT_EQ(balances, (std::vector<int32_t>{30, 90})) << "the screens hear the balance restored";
  EXPECT_EQ(told(), std::vector<std::string>{});
  int dropped = 0;
  // The comparison gives 0 or 1 for each log line, so the sum counts the lines containing
  // "dropped"; one failed purchase must log one.
  for (const engine::LogLine& line : log_->lines()) dropped += line.text.find("dropped") != std::string::npos;
  EXPECT_EQ(dropped, 1);
  Frames(1);
  EXPECT_EQ(TextOf("gemBuyPrice"), "60") << "the item still offers the weapon";

  gatling.onGetted.Remove(this);
  std::vector<std::string> toldBeforeCommit;
  // Takes a snapshot of the stream in the middle of the grant. It must be empty there, and both
  // events follow once the purchase is stored, the cost before the weapon.
  gatling.onGetted.Add(this, [&](ShopData*, const std::string&) { toldBeforeCommit = told(); });
  Tap(Node("gemBuy"));
  EXPECT_EQ(toldBeforeCommit, std::vector<std::string>{});
  EXPECT_EQ(told(), (std::vector<std::string>{"gt_cost_coins", "gt_get_equ"}));
  EXPECT_TRUE(gatling.getted());
  // The failed try cost nothing, so the second one pays 60 out of the full 90.
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 30);
  EXPECT_EQ(testsupport::IntOnDisk(gatling.id()), 1);
  gatling.onGetted.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

}  // namespace
