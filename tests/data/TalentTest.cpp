// Talents: their global units reach every attribute set, and the draw count
// picks the price of the next draw.
#include <gtest/gtest.h>

#include "data/AttributeNotifier.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/TalentManager.h"
#include "engine/platform/Prefs.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::Prefs;

class TalentTest : public EconomyFixture {
 protected:
  // Numbers count from 1 so that they match the stored keys: Talent(3) is the talent saved under
  // "TalentData_3". A number out of range throws through at().
  static TalentData& Talent(size_t number) { return *TalentManager::instance().talentDatas().at(number - 1); }
  // Base and current attack of every weapon's current and last-level set.
  static std::vector<std::pair<float, float>> Attacks() {
    // Holds copies, not slots, so a test has to call this again after a change to see the new
    // values.
    std::vector<std::pair<float, float>> attacks;
    // A generic lambda, because each of the three managers has its own type and its own kind of
    // data.
    auto add = [&](auto* manager) {
      for (const auto& data : manager->datas())
        for (AttributeSet* set : {&data->attributeSet(), &data->maxAttributeSet()}) {
          const AttributeSlot* slot = set->Item(AttributeType::atk);
          attacks.emplace_back(slot->baseValue(), slot->value());
        }
    };
    add(ShopManagerPrimaryWeapon::Instance());
    add(ShopManagerSecondaryWeapon::Instance());
    add(ShopManagerSkill::Instance());
    return attacks;
  }
};

TEST_F(TalentTest, AnOwnedTalentReachesEveryWeaponBuiltBeforeOrAfterIt) {
  // Has to be stored before Init, which is where the talents read whether they are owned.
  Prefs::SetInt("TalentData_3", 1);  // +2 attack for every weapon, owned before the weapons exist
  GameManager::Init();
  auto attacks = Attacks();
  // Two sets for each of 11 weapons. The fixed count also keeps the loop below from passing on an
  // empty list.
  ASSERT_EQ(attacks.size(), 22u);
  for (const auto& [base, value] : attacks) EXPECT_FLOAT_EQ(value, base + 2);

  // The sets exist by now, so this shows that a change reaches them too. The new bonus takes the
  // place of the old: base + 4, not base + 6.
  Talent(3).Upgrade();  // level 2: +4
  for (const auto& [base, value] : Attacks()) EXPECT_FLOAT_EQ(value, base + 4);
  EXPECT_FLOAT_EQ(GameManager::commonAttributeSet_game_gold_factor(), 1);  // no attack slot there
}

TEST_F(TalentTest, TalentBonusesStackByPriority) {
  GameManager::Init();
  // A reference to the slot itself, so the checks below see each new bonus without another lookup.
  const AttributeSlot& attack = *ShopManagerPrimaryWeapon::Instance()->selected()->attributeSet().Item(AttributeType::atk);
  ASSERT_FLOAT_EQ(attack.value(), 10);
  Talent(1).Get();  // primary attack x1.1, applied after
  Talent(3).Get();  // every weapon's attack +2
  // Priority decides, not the order in which the talents were won: the sum comes first, (10 + 2) *
  // 1.1 = 13.2. In the order of winning it would be 10 * 1.1 + 2 = 13.
  EXPECT_FLOAT_EQ(attack.value(), (10 + 2) * 1.1f);
  const AttributeSlot& bomb =
      *ShopManagerSecondaryWeapon::Instance()->datas().front()->attributeSet().Item(AttributeType::atk);
  // The base of 30 with the +2 for every weapon; the multiplier would have made it 35.2.
  EXPECT_FLOAT_EQ(bomb.value(), 32);  // the multiplier is for primary weapons only

  Talent(7).Get();  // level coin rewards x1.1
  EXPECT_FLOAT_EQ(GameManager::commonAttributeSet_game_gold_factor(), 1.1f);
  Talent(8).Get();  // upgrade prices x0.95
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected()->upgradeCost(), 95);
}

TEST_F(TalentTest, AnUpgradeReplacesTheTalentsOneUnit) {
  // Ownership and level are stored under two keys, the second with "level" added. Level 3 of this
  // talent stands for x1.3.
  Prefs::SetInt("TalentData_1", 1);
  Prefs::SetInt("TalentData_1level", 3);
  GameManager::Init();
  // Picks the units by their template, as the notifier keeps those of all talents in one list.
  // More than one value here would mean that an old unit was left behind.
  const auto unitsOfTalent1 = [] {
    std::vector<float> values;
    for (const AttributeUnitPtr& unit : AttributeNotifier::instance().attributeUnits())
      if (unit->template_ == Talent(1).template_()->attributeUnit) values.push_back(unit->value);
    return values;
  };
  EXPECT_EQ(unitsOfTalent1(), (std::vector<float>{1.3f}));

  int changes = 0;
  std::vector<int32_t> upgrades;
  // Added after Init, so the notifications from loading the talents are not counted.
  AttributeNotifier::onAttributeChanged.Add(this, [&] { ++changes; });
  Talent(1).onUpgraded.Add(this, [&](TalentData* talent) { upgrades.push_back(talent->level()); });
  Talent(1).Upgrade();
  EXPECT_EQ(unitsOfTalent1(), (std::vector<float>{1.4f}));
  EXPECT_EQ(changes, 2);  // the removal and the addition
  EXPECT_EQ(Prefs::store()->GetInt("TalentData_1level"), 4);

  Talent(1).Upgrade();
  Talent(1).Upgrade();  // at the last level: nothing
  EXPECT_EQ(Talent(1).level(), 5);
  EXPECT_EQ(upgrades, (std::vector<int32_t>{4, 5}));
  // Two upgrades with two notifications each; the call at the last level sends none.
  EXPECT_EQ(changes, 4);
}

TEST_F(TalentTest, WinningRegistersTheUnitAndIsStored) {
  GameManager::Init();
  int won = 0;
  Talent(2).onGetted.Add(this, [&](TalentData*) { ++won; });
  // With nothing stored as owned, Init registers no unit, so the one counted at the end comes from
  // Get.
  EXPECT_TRUE(AttributeNotifier::instance().attributeUnits().empty());
  Talent(2).Get();
  EXPECT_EQ(won, 1);
  EXPECT_EQ(Prefs::store()->GetInt("TalentData_2"), 1);
  EXPECT_EQ(AttributeNotifier::instance().attributeUnits().size(), 1u);
}

// Checks both places where a bonus could pile up: the notifier's list, which must hold one unit,
// and the weapon slots, which must show +2 and not +4.
TEST_F(TalentTest, ASecondInitDoesNotDoubleTheBonuses) {
  Prefs::SetInt("TalentData_3", 1);
  GameManager::Init();
  GameManager::Init();
  EXPECT_EQ(AttributeNotifier::instance().attributeUnits().size(), 1u);
  for (const auto& [base, value] : Attacks()) EXPECT_FLOAT_EQ(value, base + 2);
}

TEST_F(TalentTest, DrawWeightsFollowOwnershipAndLevel) {
  // Talent 1 is at the last level but not owned, so it weighs as one still to be unlocked. Talent
  // 3 has the same level and is owned, so its weight is 0 and it can no longer be drawn.
  Prefs::SetInt("TalentData_1level", 5);  // a stored level does not count while not owned
  Prefs::SetInt("TalentData_2", 1);
  Prefs::SetInt("TalentData_2level", 2);
  Prefs::SetInt("TalentData_3", 1);
  Prefs::SetInt("TalentData_3level", 5);
  GameManager::Init();
  EXPECT_EQ(Talent(1).lotteryWeight(), 20);  // unlock weight
  EXPECT_EQ(Talent(2).lotteryWeight(), 10);  // upgrade weight
  EXPECT_EQ(Talent(3).lotteryWeight(), 0);   // nothing left to draw
}

TEST_F(TalentTest, DescriptionsShowPercentagesForMultipliersAndValuesOtherwise) {
  // Only levels are stored, not ownership. A description follows the stored level all the same,
  // unlike the draw weight: x1.25 reads as +25% and x0.9 as -10%.
  Prefs::SetInt("TalentData_2level", 5);  // x1.25
  Prefs::SetInt("TalentData_8level", 2);  // x0.9
  GameManager::Init();
  EXPECT_EQ(Talent(1).description(), "Primary weapon attack +10%");
  EXPECT_EQ(Talent(2).description(), "Primary weapon fire rate +25%");
  EXPECT_EQ(Talent(8).description(), "Upgrade prices -10%");
  EXPECT_EQ(Talent(3).description(), "Attack of every weapon +2");
  EXPECT_EQ(Talent(4).description(), "Secondary weapon range +0.5");
}

TEST_F(TalentTest, TheLastPriceRowServesEveryLaterDraw) {
  GameManager::Init();
  TalentManager& talents = TalentManager::instance();
  ASSERT_EQ(talents.maxLotteryTimes(), 5);
  std::vector<int32_t> prices;
  for (int draw = 0; draw < 7; ++draw) {
    // The price is read before the draw, since the draw moves the counter on to the next row.
    prices.push_back(talents.currentLotteryTimesTemplate()->goldCost);
    talents.DrawLottery();
  }
  EXPECT_EQ(prices, (std::vector<int32_t>{200, 400, 700, 1100, 1600, 1600, 1600}));
  // The counter stops at the number of price rows, although seven draws were made.
  EXPECT_EQ(Prefs::store()->GetInt("_currenttalentlotterytimes_"), 5);

  // A stored count outside 0 to 5 is brought to the nearest end when Init reads it: 99 becomes 5
  // and -3 becomes 0, so the price lookup stays within the rows.
  for (const auto& [stored, read] : {std::pair{99, 5}, {-3, 0}, {2, 2}}) {
    Prefs::SetInt("_currenttalentlotterytimes_", stored);
    talents.Init();
    EXPECT_EQ(talents.lotteryTimes(), read) << stored;
  }
}

}  // namespace
