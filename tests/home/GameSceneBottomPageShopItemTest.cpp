// A row of the bottom page's weapon list as a player taps it: what it shows
// for locked, owned and unowned weapons, the preview and equip taps, the
// coin upgrade and the gem break-through paid at the tap, the gem and video
// purchases, and the free-currency box when the balance is short.
#include <gtest/gtest.h>

#include <any>
#include <string>

#include "BottomPageFixture.h"
#include "data/AttributeSlot.h"
#include "data/LevelManager.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/Text.h"
#include "home/GameSceneBottomPageShopItem.h"
#include "panels/CurrencyGetfreeBox.h"
#include "shop/WeaponBreakDisplayPanel.h"
#include "support/StoredOnDisk.h"

namespace {

// Rows are made by hand, without the page or its list, and their callbacks write into two lists,
// so a test can tell which weapon was previewed or equipped and in what order.
class ShopRow : public BottomPageFixture {
 protected:
  // A row under the canvas, bound to the weapon and drawn.
  GameSceneBottomPageShopItem* Row(ShopData& weapon) {
    GameSceneBottomPageShopItem* row = GameSceneBottomPageShopItem::Create();
    EXPECT_TRUE(row);
    row->transform()->SetParent(canvas_->transform(), false);
    // The row gets a ShopData pointer inside the any. A cast out of an any needs the exact type,
    // so a pointer to a derived weapon class would not do; taking the weapon by base reference
    // ensures the right one.
    row->OnCellDataChanged(std::any(&weapon));
    // The callbacks are attached after the bind, so the lists hold only what happens to the row
    // from here on.
    row->onPreviewChanged = [this](ShopData::Type, ShopData* d) { previewed_.push_back(d); };
    row->onSelectedChanged = [this](ShopData::Type, ShopData* d) { equipped_.push_back(d); };
    Frames(1);
    return row;
  }
  // Tests that then search for a weapon to buy still ask isLocked themselves.
  static void UnlockEverything() { LevelManager::instance().SetLevelIndex(29); }
  // The match is exact, alpha included: a faded or slightly different red does not count.
  static bool Red(engine::Text* text) { return text->color() == engine::Color{1, 0, 0, 1}; }

  std::vector<ShopData*> previewed_, equipped_;
};

TEST_F(ShopRow, ALockedWeaponShowsItsUnlockLevelEvenWhenOwned) {
  ShopData* locked = FindWeapon([](ShopData& d) { return d.isLocked(); });
  ASSERT_TRUE(locked) << "some weapon unlocks after the first level";
  // The weapon is given although it is locked, so the lock has to win over ownership in what the
  // row shows.
  locked->Get("test");
  GameSceneBottomPageShopItem* row = Row(*locked);
  EXPECT_TRUE(Shown(row->cclockNode()));
  EXPECT_FALSE(Shown(row->cccontrolNode()));
  EXPECT_FALSE(Shown(row->ccdecsNode()));
  EXPECT_FALSE(Shown(row->ccbuyNode()));
  EXPECT_EQ(row->ccunlockDesc_Text()->text(), GameManager::GetText("@4005", locked->unlockLevel()));
}

TEST_F(ShopRow, AnOwnedWeaponShowsItsLevelAndItsNextStepUpToTheLastLevel) {
  ShopData& weapon = Primary(0);  // owned from the start, its stage ends at level 5
  ASSERT_TRUE(weapon.getted());
  // The name shows the level and the end of the current stage, so level 3 reads (3/5).
  LevelUpTo(weapon, 3);
  GameSceneBottomPageShopItem* row = Row(weapon);
  EXPECT_EQ(row->ccname_Text()->text(), weapon.name() + " (3/5)");
  EXPECT_EQ(row->ccattDesc1_Text()->text(), weapon.attributeSet().Item(AttributeType::atk)->description());
  EXPECT_EQ(row->ccattDesc2_Text()->text(), weapon.attributeSet().Item(AttributeType::atk_hz)->description());
  EXPECT_TRUE(Shown(row->ccupgrade()));
  EXPECT_FALSE(Shown(row->ccbreak()));
  EXPECT_FALSE(Shown(row->ccmaxLevel()));
  EXPECT_EQ(row->ccgoldUpgradePrice_Text()->text(), GameManager::KM(weapon.upgradeCost()));

  // The same row is kept and only the weapon changes; the next frame must redraw it. At the
  // stage's end the gem break-through takes the place of the coin upgrade, and upgradeCost now
  // gives its price.
  LevelUpTo(weapon, 5);
  Frames(1);
  EXPECT_FALSE(Shown(row->ccupgrade()));
  EXPECT_TRUE(Shown(row->ccbreak()));
  EXPECT_EQ(row->ccgemBreakPrice_Text()->text(), GameManager::KM(weapon.upgradeCost()));

  // At the last level there is nothing left to buy, so both buttons give way to the sign.
  LevelUpTo(weapon, weapon.maxLevel());
  Frames(1);
  EXPECT_TRUE(Shown(row->ccmaxLevel()));
  EXPECT_FALSE(Shown(row->ccupgrade()));
  EXPECT_FALSE(Shown(row->ccbreak()));
}

TEST_F(ShopRow, TheDiscountBadgeShowsBelowOneAndPricesTurnRedWhenShort) {
  ShopData& weapon = Primary(0);
  // The unit is kept because the same one has to be removed further down.
  const AttributeUnitPtr discount = Talent("508", 0.8f);  // upgrade prices times 0.8
  ASSERT_LT(weapon.attributeSet().Item(AttributeType::upgrade_discount)->value(), 1);
  GameManager::SetCoin(1500);
  GameSceneBottomPageShopItem* row = Row(weapon);
  EXPECT_TRUE(Shown(row->ccdiscount()));
  // A factor of 0.8 takes off 1 - 0.8 = 0.2, shown as -20%.
  EXPECT_EQ(row->ccgoldUpgradeDiscount_Text()->text(), "-20%");
  EXPECT_FALSE(Red(row->ccgoldUpgradePrice_Text()));
  // Only the balance changes here, so the colour must follow it without a new bind.
  GameManager::SetCoin(0);
  Frames(1);
  EXPECT_TRUE(Red(row->ccgoldUpgradePrice_Text()));

  AttributeNotifier::instance().RemoveAttributeUnit(discount);
  Frames(1);
  // The badge is checked after an explicit redraw once the factor is gone.
  row->ResetState();
  EXPECT_FALSE(Shown(row->ccdiscount()));
}

TEST_F(ShopRow, PreviewAndEquipMarkOnlyTheRowsWhoseStateFlips) {
  UnlockEverything();
  ShopData& equipped = Primary(0);
  ShopData& other = Primary(1);
  // Owned but not equipped, so this row is the one that can come to offer an equip.
  other.Get("test");
  GameSceneBottomPageShopItem* first = Row(equipped);
  GameSceneBottomPageShopItem* second = Row(other);
  EXPECT_EQ(first->ccequipTips_Image()->color().a, 1);
  EXPECT_FALSE(Shown(first->ccequip())) << "the equipped weapon offers no equip";
  EXPECT_FALSE(Shown(second->ccselected()));
  // An owned weapon offers its equip button only while it is previewed, so before the first tap
  // there is none.
  EXPECT_FALSE(Shown(second->ccequip()));

  Tap(second->ccbackground());
  EXPECT_EQ(previewed_, std::vector<ShopData*>{&other});
  EXPECT_TRUE(Shown(second->ccselected()));
  EXPECT_TRUE(Shown(second->ccequip()));

  Tap(second->ccequip());
  EXPECT_EQ(equipped_, std::vector<ShopData*>{&other});
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected(), &other);
  EXPECT_EQ(Sounds("1006"), 1);
  EXPECT_FALSE(Shown(second->ccequip()));
  EXPECT_EQ(second->ccequipTips_Image()->color().a, 1);
  // The first row was never tapped, yet it must drop its mark when the other weapon is equipped.
  EXPECT_EQ(first->ccequipTips_Image()->color().a, 0);
}

TEST_F(ShopRow, UpgradeAndBreakThroughPayAtTheTapAndOpenTheBoxWhenShort) {
  ShopData& weapon = Primary(0);
  GameManager::SetCoin(0);
  GameSceneBottomPageShopItem* row = Row(weapon);
  Tap(row->ccupgrade());
  EXPECT_EQ(weapon.level(), 1);
  EXPECT_EQ(Sounds("1003"), 2) << "the tap's own click, then the short balance's";
  EXPECT_TRUE(OpenPanel<CurrencyGetfreeBox>());
  // The box is removed at once, so the taps that follow act on the row without it.
  engine::DestroyImmediate(OpenPanel<CurrencyGetfreeBox>()->gameObject());

  // Two taps in one frame: the second finds the price above what is left.
  const int32_t cost = weapon.upgradeCost();
  GameManager::SetCoin(cost);
  Frames(1);
  // No frame runs between the two clicks, so the row has no chance to redraw or turn its button
  // off. With exactly one price in hand, level 1 may become 2 but not 3, and the balance must not
  // go below zero.
  engine::Input::Click(row->ccupgrade());
  engine::Input::Click(row->ccupgrade());
  Frames(1);
  EXPECT_EQ(weapon.level(), 2);
  EXPECT_EQ(GameManager::coin(), 0);

  LevelUpTo(weapon, 5);
  // The level is raised first, since upgradeCost depends on it: at level 5 it is the gem price of
  // the break-through.
  GameManager::SetGem(weapon.upgradeCost());
  Frames(1);
  Tap(row->ccbreak());
  EXPECT_EQ(weapon.level(), 6);
  EXPECT_EQ(GameManager::gem(), 0);
  EXPECT_TRUE(OpenPanel<WeaponBreakDisplayPanel>());
  EXPECT_EQ(Sounds("1005"), 1);
}

// The row is drawn at level 5 and the weapon then reaches its last level with no frame in between,
// so the button on screen is out of date. The handler must look at the weapon's own level and not
// rely on what is shown.
TEST_F(ShopRow, AStaleBreakTapAtTheLastLevelPaysNothing) {
  ShopData& weapon = Primary(0);
  LevelUpTo(weapon, 5);
  GameSceneBottomPageShopItem* row = Row(weapon);
  ASSERT_TRUE(Shown(row->ccbreak()));
  LevelUpTo(weapon, weapon.maxLevel());
  GameManager::SetGem(1000);
  row->OnClickBreak();  // before the row redraws
  EXPECT_EQ(GameManager::gem(), 1000);
  EXPECT_FALSE(OpenPanel<WeaponBreakDisplayPanel>());
}

TEST_F(ShopRow, GemsBuyAtOnceAndTheLastVideoGrantsThenBothPreviewAndEquip) {
  UnlockEverything();
  // A price of at least 1 keeps the balance set next, one gem short, from being negative.
  ShopData* forGems = FindWeapon([](ShopData& d) { return !d.isLocked() && !d.getted() && d.getGemPrice() >= 1; });
  ASSERT_TRUE(forGems);
  GameManager::SetGem(forGems->getGemPrice() - 1);
  GameSceneBottomPageShopItem* row = Row(*forGems);
  EXPECT_TRUE(Shown(row->ccgemBuy()));
  EXPECT_TRUE(Red(row->ccgemBuyPrice_Text()));
  // The count so far is the base, so only the sounds of this tap are compared. A short gem
  // purchase adds one click, where the short coin upgrade gave two.
  const int clicks = Sounds("1003");
  Tap(row->ccgemBuy());
  EXPECT_FALSE(forGems->getted());
  EXPECT_TRUE(OpenPanel<CurrencyGetfreeBox>());
  EXPECT_EQ(Sounds("1003"), clicks + 1) << "only the tap's own click";
  engine::DestroyImmediate(OpenPanel<CurrencyGetfreeBox>()->gameObject());
  // The missing gem makes the balance exactly the price, so it must end at zero.
  GameManager::AddGem(1, "test");
  Frames(1);
  Tap(row->ccgemBuy());
  EXPECT_TRUE(forGems->getted());
  EXPECT_EQ(GameManager::gem(), 0);
  // Buying also equips: the callback reports the weapon although no equip button was tapped.
  EXPECT_EQ(equipped_, std::vector<ShopData*>{forGems});
  EXPECT_EQ(Sounds("1006"), 1);

  // Two videos must be left, so that one can count without completing the purchase. If 3 are
  // needed, the count starts at 1/3, stays there after the unfinished video, goes to 2/3 after a
  // finished one, and the next grants the weapon.
  ShopData* forVideos = FindWeapon([](ShopData& d) { return !d.isLocked() && !d.getted() && d.getAdsTimes() >= 2; });
  ASSERT_TRUE(forVideos);
  forVideos->SetWatchAdsTimes(forVideos->getAdsTimes() - 2);
  row = Row(*forVideos);
  EXPECT_EQ(row->ccadsBuyTimes_Text()->text(),
            std::to_string(forVideos->getAdsTimes() - 2) + "/" + std::to_string(forVideos->getAdsTimes()));
  Tap(row->ccadsBuy());
  EndVideo(false);
  EXPECT_EQ(forVideos->watchAdsTimes(), forVideos->getAdsTimes() - 2) << "an unfinished video counts nothing";
  Tap(row->ccadsBuy());
  EndVideo(true);
  EXPECT_EQ(row->ccadsBuyTimes_Text()->text(),
            std::to_string(forVideos->getAdsTimes() - 1) + "/" + std::to_string(forVideos->getAdsTimes()));
  Seconds(1);  // the impression countdown lets the button take taps again
  Tap(row->ccadsBuy());
  EndVideo(true);
  EXPECT_TRUE(forVideos->getted());
  // The gem purchase is still in the same list, so only its last entry is compared.
  EXPECT_EQ(equipped_.back(), forVideos);
  EXPECT_TRUE(Shown(row->cccontrolNode()));
}

// A kill between the price and what it buys must keep neither: when the
// balance changes the file still holds the old one, and after the tap both.
TEST_F(ShopRow, EachPurchaseReachesTheFileWhole) {
  UnlockEverything();
  std::vector<int32_t> coinsOnDisk, gemsOnDisk;
  // These listeners run at the moment the balance changes and note what the file holds right then,
  // which shows whether the payment was written ahead of the item.
  GameManager::onCoinChanged.Add(this, [&](int32_t) { coinsOnDisk.push_back(testsupport::IntOnDisk("coin")); });
  GameManager::onGemChanged.Add(this, [&](int32_t) { gemsOnDisk.push_back(testsupport::IntOnDisk("gem")); });

  ShopData* forGems = FindWeapon([](ShopData& d) { return !d.isLocked() && !d.getted() && d.getGemPrice() >= 1; });
  ASSERT_TRUE(forGems);
  GameManager::SetGem(forGems->getGemPrice());
  // Setting the balance is a change too, so what it recorded is cleared and only the tap's entry
  // remains.
  gemsOnDisk.clear();
  Tap(Row(*forGems)->ccgemBuy());
  // During the change the file still has the full price; after the tap it has zero gems and the
  // weapon marked as owned.
  EXPECT_EQ(gemsOnDisk, std::vector<int32_t>{forGems->getGemPrice()});
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 0);
  EXPECT_EQ(testsupport::IntOnDisk(forGems->id()), 1);

  ShopData& weapon = Primary(0);
  GameManager::SetCoin(weapon.upgradeCost());
  coinsOnDisk.clear();
  Tap(Row(weapon)->ccupgrade());
  EXPECT_EQ(coinsOnDisk.size(), 1u);
  // Zero here would mean that the new balance reached the file before the level did.
  EXPECT_GT(coinsOnDisk.at(0), 0);
  EXPECT_EQ(testsupport::IntOnDisk("coin"), 0);
  // The level is stored under the weapon's id followed by "level", apart from the ownership under
  // the id alone.
  EXPECT_EQ(testsupport::IntOnDisk(weapon.id() + "level"), 2);

  // The break-through follows the same rule with gems: one change, the old balance on file during
  // it, then balance and level 6 together.
  LevelUpTo(weapon, 5);
  GameManager::SetGem(weapon.upgradeCost());
  gemsOnDisk.clear();
  Tap(Row(weapon)->ccbreak());
  EXPECT_EQ(gemsOnDisk.size(), 1u);
  EXPECT_GT(gemsOnDisk.at(0), 0);
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 0);
  EXPECT_EQ(testsupport::IntOnDisk(weapon.id() + "level"), 6);
  // The lambdas hold references to this test's local vectors, while the signals belong to
  // GameManager and outlive the test, so they must be taken off before returning.
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
}

}  // namespace
