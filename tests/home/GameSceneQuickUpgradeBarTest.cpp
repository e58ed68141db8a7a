// The home upgrade bar as a player taps it: each slot's state follows the
// bound weapon and the balances, paid steps spend exactly what the tap can
// afford, free steps pay through a video behind the shared cooldown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/GameManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Text.h"
#include "home/GameSceneQuickUpgradeBar.h"
#include "shell/GuideFinger.h"
#include "panels/PanelFixture.h"
#include "shell/LoadingScene.h"
#include "shell/Tips.h"
#include "shell/TovUtils.h"
#include "shell/VistaMaterial.h"
#include "shop/WeaponBreakDisplayPanel.h"
#include "shop/WeaponScene.h"
#include "support/StoredOnDisk.h"

namespace hometest {
namespace {

using engine::GameObject;

// Child node names, one for each state a slot can show. ActiveStates walks them in this order, so
// a slot wrongly showing two states would list both in this order.
const char* const kStates[] = {"break", "breakGetfree", "upgrade", "upgradeGetfree", "maxLevel"};

// Fixture for the whole bar. The tests steer it from outside, through the weapon's level and the
// coin and gem balances, then read back which nodes are active.
class QuickBar : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    // Read after the base setup. A null selection fails here, and gtest then skips the test body,
    // so the tests can use primary_ without checking it.
    primary_ = ShopManagerPrimaryWeapon::Instance()->selected();
    ASSERT_TRUE(primary_);
  }
  // The bar binds its slots while it is created, so a test that wants the secondary or skill slot
  // must select those weapons before calling this. The one frame lets the bar show its first
  // state.
  GameSceneQuickUpgradeBar* Make() {
    GameSceneQuickUpgradeBar* bar = GameSceneQuickUpgradeBar::Create(topLayer_->transform());
    Frames(1);
    return bar;
  }
  // The weapon at level (from 1), with its cooldown run out.
  void LevelTo(ShopData* weapon, int level) {
    while (weapon->level() < level) weapon->Upgrade("test");
    // Runs even when no upgrade was needed. A weapon above the asked level stays where it is,
    // since levels only go up here.
    Seconds(1.1f);
  }
  // Finds the slot first and the node inside it second, so a name such as "bg" is looked up in the
  // asked slot and not in a neighbour.
  static GameObject* Node(GameSceneQuickUpgradeBar* bar, const std::string& slot, const std::string& name) {
    return TovUtils::FindGameObjectByNameInAllChildren(TovUtils::FindGameObjectByNameInAllChildren(bar->gameObject(), slot), name);
  }
  // Tests compare the whole list with a single name, which also proves that every other state node
  // is off. It reads each node's own flag, so a hidden parent does not change the result.
  static std::vector<std::string> ActiveStates(GameSceneQuickUpgradeBar* bar, const std::string& slot = "primary") {
    std::vector<std::string> active;
    for (const char* state : kStates)
      if (Node(bar, slot, state)->activeSelf()) active.push_back(state);
    return active;
  }
  static std::string TextOf(GameSceneQuickUpgradeBar* bar, const std::string& name) {
    return Node(bar, "primary", name)->GetComponent<engine::Text>()->text();
  }
  // Collects the "method" value of each logged event with this name, in log order. An event
  // without that parameter adds nothing to the list.
  std::vector<std::string> CostReasons(const std::string& event) const {
    std::vector<std::string> reasons;
    for (const Event& e : Events())
      if (e.name == event)
        for (const auto& [key, value] : e.params)
          if (key == "method") reasons.push_back(value);
    return reasons;
  }
  // Not owned. It stays on the weapon selected at setup, even when a test selects another one
  // later.
  ShopData* primary_ = nullptr;
};

// One bar goes through all rows, so each row also tests the change from the state before it.
TEST_F(QuickBar, EachStateFollowsTheStepAndTheBalance) {
  struct Case {
    // Must not fall from one row to the next, because LevelTo cannot lower a weapon.
    int level;
    int coin;
    int gem;
    const char* state;
    const char* levelText;
    const char* cost;  // the node's shown cost, or none
  };
  // The balances sit on both sides of each price. The first upgrade costs 100 coins, so 100 is
  // paid and 99 is free; the break-through at level 5 costs 20 gems, so 20 is paid and 19 is free.
  // At level 10 nothing is left to buy and the level text is blank.
  const Case cases[] = {
      {1, 100, 0, "upgrade", "Lv.1/5", "upgradeCost"},
      {1, 99, 0, "upgradeGetfree", "Lv.1/5", nullptr},
      {5, 0, 20, "break", "Lv.5/5", "breakCost"},
      {5, 0, 19, "breakGetfree", "Lv.5/5", nullptr},
      {10, 0, 0, "maxLevel", "", nullptr},
  };
  GameSceneQuickUpgradeBar* bar = Make();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    LevelTo(primary_, c.level);
    GameManager::SetCoin(c.coin);
    GameManager::SetGem(c.gem);
    // The slot takes up the new level and balances on a frame, so reading it sooner would show the
    // previous row.
    Frames(1);
    EXPECT_EQ(ActiveStates(bar), std::vector<std::string>{c.state});
    EXPECT_EQ(TextOf(bar, "level"), c.levelText);
    // Only the paid states show a price, in the short form that KM gives. The weapon is asked for
    // its current cost, so the row needs no number.
    if (c.cost) {
      EXPECT_EQ(TextOf(bar, c.cost), GameManager::KM(primary_->upgradeCost()));
    }
    engine::Image* bg = Node(bar, "primary", "bg")->GetComponent<engine::Image>();
    // Both break rows stand at level 5, so the highlight material is expected for the free
    // break-through as well as the paid one.
    const bool breakStep = c.level == 5;
    EXPECT_EQ(bg->material() == VistaMaterial::highlight(), breakStep);
    if (breakStep) {
      // The background pulses from grey to white and back every 0.6 s.
      EXPECT_FLOAT_EQ(bg->color().r, 0.5f);
      Seconds(0.6f);
      // The tolerance allows for the frame step, which need not land exactly on the peak.
      EXPECT_NEAR(bg->color().r, 1.0f, 0.02f);
    }
  }
}

// Traces two purchases: 250 - 100 leaves 150 at level 2, then 150 - 140 leaves 10 at level 3. Ten
// coins do not cover the next price, so the slot turns to the free upgrade.
TEST_F(QuickBar, PaidUpgradesSpendTheCostAndMoveToTheNextStep) {
  GameSceneQuickUpgradeBar* bar = Make();
  std::vector<ShopData*> announced;
  bar->onUpgrade.Add(this, [&](ShopData* weapon) { announced.push_back(weapon); });
  GameManager::SetCoin(250);
  Frames(1);
  Tap(Node(bar, "primary", "bg"));
  EXPECT_EQ(GameManager::coin(), 150);
  EXPECT_EQ(primary_->level(), 2);
  // The price text changes on the next frame, not inside the tap.
  Frames(1);
  EXPECT_EQ(TextOf(bar, "upgradeCost"), "140");
  Tap(Node(bar, "primary", "bg"));
  EXPECT_EQ(GameManager::coin(), 10);
  Frames(1);
  EXPECT_EQ(ActiveStates(bar), std::vector<std::string>{"upgradeGetfree"});
  // Each paid step announces its weapon once, so two taps give the same pointer twice.
  EXPECT_EQ(announced, (std::vector<ShopData*>{primary_, primary_}));
  // For weapon 1001 this reads home_PrimaryWeapon_1001_upgrade, and both coin costs must be logged
  // under it.
  const std::string reason = "home_PrimaryWeapon_" + primary_->key() + "_upgrade";
  EXPECT_EQ(CostReasons("gt_cost_coins"), (std::vector<std::string>{reason, reason}));
}

// The weapon-level table prices the first upgrade of weapon 1001 below 0.
class NegativePriceQuickBar : public QuickBar {
 protected:
  // Changes one price in the table text and hands the whole text back, so every other row stays as
  // it was.
  void EditTables() override {
    std::string text = ConfigManager::GetConfigText("WeaponLevelTemplate");
    const std::string row = "1001:1%^%1%^%1%^%5%^%100%^%";
    const size_t at = text.find(row);
    // If the row's text ever changes, the search finds nothing and the test fails here instead of
    // running on an unedited table.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, row.size(), "1001:1%^%1%^%1%^%5%^%-500%^%");
    WeaponLevelTemplate::SetSerializeCsv(text);
  }
};

// It is read as 0 with a warning, so the upgrade never pays the player.
TEST_F(NegativePriceQuickBar, AnUpgradePricedBelowZeroPaysNothing) {
  // The edited row belongs to 1001. With another weapon selected the checks below would prove
  // nothing.
  ASSERT_EQ(primary_->key(), "1001");
  GameSceneQuickUpgradeBar* bar = Make();
  GameManager::SetCoin(250);
  Frames(1);
  EXPECT_EQ(primary_->upgradeCost(), 0);
  Tap(Node(bar, "primary", "bg"));
  EXPECT_EQ(primary_->level(), 2);
  // Taking the raw price off would give 250 - (-500) = 750 coins.
  EXPECT_EQ(GameManager::coin(), 250);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning,
                             "WeaponLevelTemplate row '1001:1' column upgradeCost: '-500' is below the least sound value 0"));
}

// Uses Input::Click and runs the frame itself, so several taps can arrive before the slot has
// redrawn. What the slot shows may then be out of date, and the balance and level must be read
// again for each tap.
TEST_F(QuickBar, TapsAreCheckedAgainstTheBalanceAtTheTap) {
  GameSceneQuickUpgradeBar* bar = Make();
  GameObject* slot = Node(bar, "primary", "bg");
  // Two taps in one frame: the second finds 50 coins for a 140 step.
  GameManager::SetCoin(150);
  Frames(1);
  engine::Input::Click(slot);
  engine::Input::Click(slot);
  Frames(1);
  EXPECT_EQ(GameManager::coin(), 50);
  // 150 - 100 leaves 50, which is short of 140, so only the first tap counts.
  EXPECT_EQ(primary_->level(), 2);

  // A tap right after the level-up that made the step a break-through.
  LevelTo(primary_, 4);
  // 220 is exactly the price from level 4 to 5. The second tap then meets a break-through priced
  // in gems, with no gems to pay for it.
  GameManager::SetCoin(220);
  GameManager::SetGem(0);
  Frames(1);
  engine::Input::Click(slot);
  engine::Input::Click(slot);
  Frames(1);
  EXPECT_EQ(primary_->level(), 5);
  EXPECT_EQ(GameManager::coin(), 0);
  EXPECT_EQ(GameManager::gem(), 0);

  // A break tap that reaches a weapon already at its last row pays nothing.
  GameManager::SetGem(40);
  // 40 gems cover the 20 of the break-through, so the slot shows the paid state that the next tap
  // will act on.
  Frames(1);
  ASSERT_EQ(ActiveStates(bar), std::vector<std::string>{"break"});
  while (!primary_->isMaxLevel()) primary_->Upgrade("shop");
  // Counted after the direct upgrades, with no frame run since. The slot still shows "break" while
  // the weapon has already reached its last level.
  const size_t costs = CostReasons("gt_cost_coins").size();
  engine::Input::Click(slot);
  Frames(1);
  EXPECT_EQ(GameManager::gem(), 40);
  EXPECT_EQ(CostReasons("gt_cost_coins").size(), costs);
  // With one more frame the slot catches up with the weapon.
  Frames(1);
  EXPECT_EQ(ActiveStates(bar), std::vector<std::string>{"maxLevel"});
}

// 25 - 20 leaves 5 gems and the weapon moves from level 5 to 6. From there steps cost coins again,
// and the coins held do not cover the next one.
TEST_F(QuickBar, APaidBreakThroughSpendsGems) {
  GameSceneQuickUpgradeBar* bar = Make();
  LevelTo(primary_, 5);
  GameManager::SetGem(25);
  Frames(1);
  Tap(Node(bar, "primary", "bg"));
  EXPECT_EQ(GameManager::gem(), 5);
  EXPECT_EQ(primary_->level(), 6);
  EXPECT_TRUE(canvas_->GetComponentInChildren<WeaponBreakDisplayPanel>()) << "the step is celebrated";
  Frames(1);
  EXPECT_EQ(ActiveStates(bar), std::vector<std::string>{"upgradeGetfree"});
}

// The tap hands the shop its target through the static fields of WeaponScene, so both the weapon
// type and the index must be set.
TEST_F(QuickBar, AtTheLastLevelATapOpensTheShopOnTheWeapon) {
  GameSceneQuickUpgradeBar* bar = Make();
  LevelTo(primary_, primary_->maxLevel());
  Frames(1);
  Tap(Node(bar, "primary", "bg"));
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(WeaponScene::sShopType, ShopData::Type::PrimaryWeapon);
  EXPECT_EQ(WeaponScene::sShopDateIndex, primary_->index());
}

// With both balances at 0, a step can only be had through a video. The level rises when the video
// ends well, not when it opens.
TEST_F(QuickBar, FreeStepsPayNothingAndWaitOutTheCooldown) {
  GameSceneQuickUpgradeBar* bar = Make();
  GameManager::SetCoin(0);
  GameManager::SetGem(0);
  // Waits out any cooldown, which would otherwise turn the first tap into a warning.
  Seconds(1.1f);
  GameObject* slot = Node(bar, "primary", "bg");
  Tap(slot);
  ASSERT_EQ(VideosShown(), 1);
  EndVideo(true);
  EXPECT_EQ(primary_->level(), 2);
  EXPECT_EQ(GameManager::coin(), 0);
  // A free upgrade leaves this flag unset; the paid first upgrade sets it in
  // ThePaidFirstUpgradeEndsTheFingerTutorial.
  EXPECT_FALSE(GameManager::upgradeWeaponCompleted());
  // The upgrade restarted the cooldown: its countdown runs and a tap only warns.
  EXPECT_FLOAT_EQ(Node(bar, "primary", "upgradeGetfreeCountdown")->GetComponent<engine::Image>()->fillAmount(), 1.0f);
  Tap(slot);
  // Still one video, so the tap during the cooldown opened none.
  EXPECT_EQ(VideosShown(), 1);
  ASSERT_TRUE(Tips::sLastTips);
  EXPECT_EQ(Tips::sLastTips->ccText_Text()->text(), GameManager::GetText("@7005"));

  // Reaches the break-through and waits out the cooldown that these upgrades restart. With 0 gems
  // the slot offers the free one.
  LevelTo(primary_, 5);
  Frames(1);
  ASSERT_EQ(ActiveStates(bar), std::vector<std::string>{"breakGetfree"});
  Tap(slot);
  ASSERT_EQ(VideosShown(), 2);
  // The native side opens each video before it ends it.
  engine::NativeBridge::SendMessage(TovApplication::kObjectName, "callback_didShowAdWithTag", "");
  EndVideo(false);
  // A video that ends without success gives no step.
  EXPECT_EQ(primary_->level(), 5);
  // Keeps the retry clear of the cooldown.
  Seconds(1.1f);
  Tap(slot);
  EndVideo(true);
  EXPECT_EQ(primary_->level(), 6);
  EXPECT_EQ(GameManager::gem(), 0);
  EXPECT_TRUE(canvas_->GetComponentInChildren<WeaponBreakDisplayPanel>());
}

TEST_F(QuickBar, AdTagsNameTheStepAndTheKind) {
  // Both selections come before Make, since a slot without a weapon at creation stays unbound.
  ShopManagerSecondaryWeapon::Instance()->SetSelected(ShopManagerSecondaryWeapon::Instance()->datas().front().get());
  ShopManagerSkill::Instance()->SetSelected(ShopManagerSkill::Instance()->datas().front().get());
  GameSceneQuickUpgradeBar* bar = Make();
  using Tag = GameManager::eAdsTag;
  const struct {
    const char* slot;
    Tag upgrade;
    Tag breakTag;
  } cases[] = {{"primary", Tag::reward_home_upgrade_primaryweapon, Tag::reward_home_break_primaryweapon},
               {"secondary", Tag::reward_home_upgrade_secondaryweapon, Tag::reward_home_break_secondaryweapon},
               {"skill", Tag::reward_home_upgrade_skillweapon, Tag::reward_home_break_skillweapon}};
  for (const auto& c : cases) {
    auto* item = TovUtils::FindGameObjectByNameInAllChildren(bar->gameObject(), c.slot)->GetComponent<GameSceneQuickUpgradeBarItem>();
    // The step names are passed exactly as written here, one with a capital and one without.
    EXPECT_EQ(item->GetAdsTag("Upgrade"), c.upgrade) << c.slot;
    EXPECT_EQ(item->GetAdsTag("break"), c.breakTag) << c.slot;
  }
  // All three slots are bound, because each had a weapon when the bar was made.
  EXPECT_EQ(bar->mItems.size(), 3u);
}

// 100 coins pay exactly for the first upgrade. That one tap must raise the level, remove the
// finger from the slot and mark the tutorial as done.
TEST_F(QuickBar, ThePaidFirstUpgradeEndsTheFingerTutorial) {
  GameSceneQuickUpgradeBar* bar = Make();
  GameManager::SetCoin(100);
  Frames(1);
  GuideFinger::Show(bar->ccprimaryTransform());
  Tap(Node(bar, "primary", "bg"));
  EXPECT_FALSE(GuideFinger::sLastGuideFinger);
  EXPECT_TRUE(GameManager::upgradeWeaponCompleted());
  EXPECT_EQ(primary_->level(), 2);
}

TEST_F(QuickBar, SlotsBindAtCreationAndRebindOnRefresh) {
  GameSceneQuickUpgradeBar* bar = Make();
  // No secondary or skill weapon equipped: those slots stay hidden for good.
  EXPECT_EQ(bar->mItems.size(), 1u);
  EXPECT_FALSE(TovUtils::FindGameObjectByNameInAllChildren(bar->gameObject(), "secondary")->activeSelf());
  ShopManagerSecondaryWeapon::Instance()->SetSelected(ShopManagerSecondaryWeapon::Instance()->datas().front().get());
  // Refresh rebinds slots that already exist; it does not bring back one left out at creation.
  bar->Refresh();
  Frames(1);
  EXPECT_FALSE(TovUtils::FindGameObjectByNameInAllChildren(bar->gameObject(), "secondary")->activeSelf());

  // Another primary weapon: the slot follows it and no longer the old one.
  ShopData* other = ShopManagerPrimaryWeapon::Instance()->datas().at(1).get();
  // The cast is valid because the pointer came from the primary weapon manager's own list.
  ShopManagerPrimaryWeapon::Instance()->SetSelected(static_cast<ShopDataPrimaryWeapon*>(other));
  bar->Refresh();
  GameManager::SetCoin(100000);
  Frames(1);
  Tap(Node(bar, "primary", "bg"));
  EXPECT_EQ(other->level(), 2);
  // The old weapon keeps level 1, so the tap reached only the new one.
  EXPECT_EQ(primary_->level(), 1);
  std::vector<ShopData*> announced;
  bar->onUpgrade.Add(this, [&](ShopData* weapon) { announced.push_back(weapon); });
  // Upgrades the old weapon behind the bar's back. Silence shows that the slot no longer listens
  // to it.
  primary_->Upgrade("shop");
  EXPECT_TRUE(announced.empty());
}

}  // namespace
// A kill between the price and the step must keep neither.
TEST_F(QuickBar, EachPaidStepReachesTheFileWhole) {
  // The listeners read the file at the moment a balance changes in memory. They must still find
  // the old value there, and after the tap the file must hold the new balance and the new level
  // together.
  GameSceneQuickUpgradeBar* bar = Make();
  std::vector<int32_t> onDisk;
  GameManager::onCoinChanged.Add(this, [&](int32_t) { onDisk.push_back(testsupport::IntOnDisk("coin")); });
  GameManager::onGemChanged.Add(this, [&](int32_t) { onDisk.push_back(testsupport::IntOnDisk("gem")); });
  GameManager::SetCoin(250);
  Frames(1);
  // Setting the balance fires the listener too, so its entry is dropped before the tap.
  onDisk.clear();
  Tap(Node(bar, "primary", "bg"));
  // One entry means one balance change. The file still says 250 while memory already holds 150.
  EXPECT_EQ(onDisk, std::vector<int32_t>{250});
  EXPECT_EQ(testsupport::IntOnDisk("coin"), 150);
  EXPECT_EQ(testsupport::IntOnDisk(primary_->id() + "level"), 2);

  LevelTo(primary_, 5);
  GameManager::SetGem(25);
  Frames(1);
  onDisk.clear();
  Tap(Node(bar, "primary", "bg"));
  // The same rule for gems: 25 on disk during the change, 5 afterwards.
  EXPECT_EQ(onDisk, std::vector<int32_t>{25});
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 5);
  EXPECT_EQ(testsupport::IntOnDisk(primary_->id() + "level"), 6);
  // The events are static and the listeners hold a reference to the local vector, so they must be
  // gone before it is.
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

}  // namespace hometest
