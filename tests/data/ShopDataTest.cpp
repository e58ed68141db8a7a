// Owned weapons: ownership, levels, prices, upgrades and trials.
#include <gtest/gtest.h>

#include <memory>

#include "data/AttributeNotifier.h"
#include "data/LevelManager.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"
#include "engine/platform/Prefs.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::Prefs;

// Checks a single weapon's record: whether it is owned or locked, its level, upgrade price,
// attributes, trial and counters. Most tests store a value in Prefs, build a record from its table
// row and compare what the record answers. GameManager::Init runs before records are built, and
// changed table rows go in before Init. Prefs, the attribute notifier and the level index are
// shared state, so a value set for one case also reaches the records built after it.
class ShopDataTest : public EconomyFixture {
 protected:
  // Each call builds a new record, separate from the manager's own. That is how the tests see what
  // was really stored and not what an older record remembers.
  static std::unique_ptr<ShopDataPrimaryWeapon> Primary(const char* key, int32_t index = 0) {
    return std::make_unique<ShopDataPrimaryWeapon>(PrimaryWeaponTemplate::Tem(key), index);
  }
  // A talent-like discount on every weapon's upgrade price (the shipped
  // multiply row of the weapon tag).
  static AttributeUnitPtr Discount(float factor) {
    // The caller keeps the returned unit, because it is needed to take the discount out of the
    // shared notifier again.
    auto unit = std::make_shared<AttributeUnit>(AttributeUnitTemplate::Tem("508"), factor);
    AttributeNotifier::instance().AddAttributeUnit(unit);
    return unit;
  }
};

TEST_F(ShopDataTest, AFreeWeaponIsOwnedFromTheStartAndGetStillStoresIt) {
  GameManager::Init();
  auto free = Primary("1001");
  EXPECT_TRUE(free->getted());
  // A free weapon is owned through its row, without a stored key. Only Get writes one, and it
  // announces and stores even when the weapon is owned already.
  EXPECT_FALSE(Prefs::HasKey("PrimaryWeapon1001"));
  std::vector<std::string> methods;
  free->onGetted.Add(this, [&](ShopData* data, const std::string& method) {
    EXPECT_EQ(data, free.get());
    methods.push_back(method);
  });
  free->Get("signin");
  EXPECT_EQ(methods, (std::vector<std::string>{"signin"}));
  EXPECT_EQ(Prefs::store()->GetInt("PrimaryWeapon1001"), 1);

  auto bought = Primary("1002", 1);
  EXPECT_FALSE(bought->getted());
  bought->Get("gem");
  EXPECT_TRUE(bought->getted());
  EXPECT_TRUE(Primary("1002", 1)->getted());  // a new record reads it back
}

TEST_F(ShopDataTest, TheRecordAnswersFromItsRow) {
  GameManager::Init();
  auto primary = Primary("1001");
  // The id is the kind followed by the row's key. The Prefs keys are built from it, so changing it
  // would lose what players have stored.
  EXPECT_EQ(primary->id(), "PrimaryWeapon1001");
  EXPECT_EQ(primary->type(), ShopData::Type::PrimaryWeapon);
  EXPECT_EQ(primary->name(), "Water Gun");
  EXPECT_EQ(primary->unlockDescription(), "Your first weapon");
  EXPECT_EQ(primary->maxLevel(), 10);
  // Level rows are keyed by weapon and level, so the last of ten levels is 1001:10.
  EXPECT_EQ(primary->maxLevelTemplate()->key, "1001:10");
  EXPECT_EQ(primary->quality(), QualityTemplate::Tem("1"));
  EXPECT_EQ(primary->property(), WeaponPropertyTemplate::Tem("2"));

  ShopDataSecondWeapon secondary(SecondaryWeaponTemplate::Tem("2001"), 0);
  EXPECT_EQ(secondary.id(), "SecondaryWeapon2001");
  EXPECT_EQ(secondary.name(), "Mortar");
  EXPECT_FALSE(secondary.property());
  EXPECT_FALSE(secondary.getted());
  // Both sets take every slot of the row, the last level's from the last row.
  EXPECT_EQ(secondary.attributeSet().attributeSlots().size(), 5u);
  EXPECT_FLOAT_EQ(secondary.attributeSet().Item(AttributeType::atk)->value(), 30);
  EXPECT_FLOAT_EQ(secondary.maxAttributeSet().Item(AttributeType::atk)->value(), 70.5f);
}

TEST_F(ShopDataTest, AStoredLevelIsClampedToTheRowsLevels) {
  GameManager::Init();
  // The stored number is limited to 1 through the weapon's last level, 10. So 0 and -3 give 1, and
  // 99 gives 10.
  const struct {
    int32_t stored;
    int32_t level;
  } cases[] = {{0, 1}, {-3, 1}, {4, 4}, {10, 10}, {99, 10}};
  for (const auto& c : cases) {
    Prefs::SetInt("PrimaryWeapon1001level", c.stored);
    auto record = Primary("1001");
    EXPECT_EQ(record->level(), c.level) << c.stored;
    EXPECT_EQ(record->currentLevelTemplate()->key, "1001:" + std::to_string(c.level)) << c.stored;
  }
}

TEST_F(ShopDataTest, CoinPricesTakeTheDiscountBelowOneAndBreakThroughsCostGems) {
  // Weapon 1001 with prices of our own: discount 0.5 on levels 1 to 3, a
  // break-through at 3, no discount from level 4 on.
  const std::string shipped = ConfigManager::GetConfigText("WeaponLevelTemplate");
  std::vector<std::string> rows;
  // The colon belongs to the prefix, so a longer key that merely begins with 1001 would be kept.
  // Only this weapon's level rows are replaced.
  for (std::string_view row : TableText::Records(shipped))
    if (!row.starts_with("1001:")) rows.emplace_back(row);
  rows.push_back(Record({"1001:1", "1", "1", "3", "5", "10,1,1,0.5"}));
  rows.push_back(Record({"1001:2", "2", "2", "3", "7", "12,1,1,0.5"}));
  rows.push_back(Record({"1001:3", "3", "3", "3", "9", "14,1,1,0.5"}));
  for (int level = 4; level <= 10; ++level)
    rows.push_back(Record({"1001:" + std::to_string(level), "4", std::to_string(level), "10", "100", "16,1,1,1"}));
  // Done before Init and before the first record is built, so that the prices below come from
  // these rows.
  ReplaceRecords<WeaponLevelTemplate>(rows);
  GameManager::Init();

  // The price is the row's price times its own discount and the talent's, kept between 0 and the
  // full price, then rounded with halves going to the even number. Both halves are needed: 2.5 to
  // 2 rules out rounding halves up, and 3.5 to 4 rules out rounding them down.
  const struct {
    int32_t level;
    float talent;  // a further discount factor; 1 for none
    int32_t price;
  } cases[] = {
      {1, 1, 2},       // 2.5 goes to the even 2
      {2, 1, 4},       // 3.5 goes to 4
      {3, 1, 9},       // break-through: the row's gems, whatever the discount
      {3, 0.1f, 9},    //
      {4, 1, 100},     // a discount of 1 leaves the price
      {4, 0.95f, 95},  //
      {4, 1.5f, 100},  // a discount above 1 never raises it
      {4, -1, 0},      // stacked discounts below 0 never pay the player
      {1, 0.3f, 1},    // 0.5 x 0.3 x 5 = 0.75
  };
  for (const auto& c : cases) {
    const AttributeUnitPtr talent = Discount(c.talent);
    Prefs::SetInt("PrimaryWeapon1001level", c.level);
    EXPECT_EQ(Primary("1001")->upgradeCost(), c.price) << "level " << c.level << " talent " << c.talent;
    // Without this the factors would multiply from case to case: after the 0.1 case, the next
    // price would start from a tenth.
    AttributeNotifier::instance().RemoveAttributeUnit(talent);
  }
}

TEST_F(ShopDataTest, UpgradeMovesOneLevelAndRebuildsTheAttributes) {
  GameManager::Init();
  auto record = Primary("1001");
  EXPECT_EQ(record->upgradeCost(), 100);
  int upgrades = 0;
  // Comparing with Prefs inside the handler proves that the new level is stored before it is
  // announced.
  record->onUpgraded.Add(this, [&](ShopData* data) {
    ++upgrades;
    EXPECT_EQ(data->level(), Prefs::store()->GetInt("PrimaryWeapon1001level"));
  });
  record->Upgrade("coin");
  EXPECT_EQ(record->level(), 2);
  EXPECT_FLOAT_EQ(record->attributeSet().Item(AttributeType::atk)->value(), 11.5f);
  EXPECT_EQ(record->upgradeCost(), 140);

  // Brings the record from level 2 to level 4; the next call reaches 5.
  for (int i = 0; i < 2; ++i) record->Upgrade("coin");
  record->Upgrade("coin");  // level 5 is a break-through step: 20 gems, same operation
  EXPECT_EQ(record->level(), 5);
  EXPECT_EQ(record->upgradeCost(), 20);
  record->Upgrade("gem");
  EXPECT_EQ(record->level(), 6);
  // One upgrade to level 2, two in the loop, one to level 5 and one to level 6.
  EXPECT_EQ(upgrades, 5);

  Prefs::SetInt("PrimaryWeapon1001level", 10);
  auto top = Primary("1001");
  top->onUpgraded.Add(this, [&](ShopData*) { ++upgrades; });
  EXPECT_TRUE(top->isMaxLevel());
  // At the last level the call changes nothing and announces nothing, so the shared count stays at
  // 5.
  top->Upgrade("coin");
  EXPECT_EQ(top->level(), 10);
  EXPECT_EQ(upgrades, 5);
}

TEST_F(ShopDataTest, AWeaponOnTrialPlaysItsLastLevelUntilTheNextRefresh) {
  GameManager::Init();
  // The manager's own record is used here, because that is the one RefreshPlayingWeapons puts into
  // play.
  ShopDataPrimaryWeapon* selected = ShopManagerPrimaryWeapon::Instance()->selected();
  GameManager::RefreshPlayingWeapons();
  ASSERT_EQ(GameManager::playingPrimaryWeapon, selected);
  selected->SetIsTrial(true);
  EXPECT_EQ(selected->playingLevel(), 10);
  // The addresses are compared: the playing set is the maximum set itself and not a copy with
  // equal values.
  EXPECT_EQ(&selected->playingAttributeSet(), &selected->maxAttributeSet());
  // The refresh ends the trial, so the weapon falls back from level 10 to its real level 1.
  GameManager::RefreshPlayingWeapons();
  EXPECT_FALSE(selected->isTrial());
  EXPECT_EQ(selected->playingLevel(), 1);
  EXPECT_EQ(&selected->playingAttributeSet(), &selected->attributeSet());
  EXPECT_EQ(GameManager::playingSecondaryWeapon, nullptr);
  EXPECT_EQ(GameManager::playingSkillWeapon, nullptr);
}

TEST_F(ShopDataTest, AWeaponOpensAtItsUnlockLevelNumber) {
  GameManager::Init();
  auto record = Primary("1003");  // unlocks at level 3
  // Indexes count from 0 and level numbers from 1, so level 3 is index 2, the first one that is
  // open.
  const bool locked[] = {true, true, false, false};
  for (int index = 0; index < 4; ++index) {
    LevelManager::instance().SetLevelIndex(index);
    EXPECT_EQ(record->isLocked(), locked[index]) << index;
  }
}

TEST_F(ShopDataTest, CountersAreStoredUnderTheRecordsKeys) {
  GameManager::Init();
  auto record = Primary("1003");
  record->WatchAds();
  record->WatchAds();
  record->SetRecommendTimes(4);
  record->SetCurrentLevelUseTimes(6);
  // The id stands before the counter's name in this key and after it in the next two. The keys
  // have to stay as they are for stored counts to be found again.
  EXPECT_EQ(Prefs::store()->GetInt("PrimaryWeapon1003watchAdsTimes"), 2);
  EXPECT_EQ(Prefs::store()->GetInt("recommendTimesPrimaryWeapon1003"), 4);
  // The last digit is the weapon's level, 1, added after the id. After the upgrade the count
  // belongs to level 2 and starts from 0.
  EXPECT_EQ(Prefs::store()->GetInt("currentLevelUseTimesPrimaryWeapon10031"), 6);
  record->Upgrade("coin");
  EXPECT_EQ(record->currentLevelUseTimes(), 0);  // counted per level
}

}  // namespace
