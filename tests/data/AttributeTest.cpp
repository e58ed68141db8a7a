// Attribute sets and the global units that talents add to them.
#include <gtest/gtest.h>

#include <memory>

#include "data/AttributeNotifier.h"
#include "data/AttributeSet.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/StringTemplate.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::LogLevel;

// Builds attribute sets from small made-up tables and checks the values their slots compute. A
// slot starts from a base value, applies its units in order of priority and holds the result
// within the attribute's range. Units arrive either directly, through a slot or a set, or through
// the shared AttributeNotifier, which passes them to the registered sets with a matching slot.
// InitSlots registers a set and gives it the global units already present, while releasing or
// destroying the set takes it out again. Because the notifier is shared, a unit added in one step
// still reaches sets built later in the same test.
class AttributeTest : public EconomyFixture {
 protected:
  void SetUp() override {
    // The base set-up goes first, so the rows below are the last ones written to their tables.
    EconomyFixture::SetUp();
    ReplaceRecords<StringTemplate>({Record({"@atk", "Attack {0}"}), Record({"@hp", "Life {0}"})});
    // The columns used here are key, type, text, tags, algorithm and priority. A bonus row's name
    // gives its algorithm and priority, so mul2 multiplies at priority 2. The slot rows differ in
    // tags: a unit tagged A fits slotAB but not slotB.
    ReplaceRecords<AttributeUnitTemplate>({
        Record({"slotAB", "atk", "@atk", "A,B", "plus", "0"}),
        Record({"slotB", "atk", "@atk", "B", "plus", "0"}),
        Record({"slotHp", "hp", "@hp", "A", "plus", "0"}),
        Record({"plus1", "atk", "@atk", "A", "plus", "1"}),
        Record({"mul2", "atk", "@atk", "A", "multiply", "2"}),
        Record({"plus2", "atk", "@atk", "A", "plus", "2"}),
        Record({"mul1", "atk", "@atk", "A", "multiply", "1"}),
    });
  }

  // An unknown key yields an empty reference, which one test below uses on purpose to make a build
  // fail.
  static RowRef<AttributeUnitTemplate> Row(const char* key) { return AttributeUnitTemplate::Tem(key); }
  // Each call makes a new shared unit, so two units with the same key and value are still
  // different objects. Removal depends on that.
  static AttributeUnitPtr Unit(const char* key, float value) { return std::make_shared<AttributeUnit>(Row(key), value); }
  // Values are comma-separated and matched to the slots by position: slotAB and slotHp with
  // "10,50" give attack 10 and life 50. The set is held by pointer so that a test can end its life
  // early.
  static std::unique_ptr<AttributeSet> Set(std::vector<const char*> slots, const std::string& values) {
    std::vector<RowRef<AttributeUnitTemplate>> rows;
    for (const char* key : slots) rows.push_back(Row(key));
    auto set = std::make_unique<AttributeSet>();
    set->InitSlots(rows, values, "test values");
    return set;
  }
  // Needs a set that has an attack slot, as the result is dereferenced at once.
  static float Atk(AttributeSet& set) { return set[AttributeType::atk]->value(); }
};

TEST_F(AttributeTest, PriorityDecidesWhetherABonusIsAddedBeforeOrAfterAMultiplication) {
  auto set = Set({"slotAB"}, "10");
  AttributeSlot& slot = *set->Item(AttributeType::atk);
  // Both halves add their units against the order of priority. Taken in order of arrival, this one
  // would give 10 x 1.2 + 5 = 17 and the second 18, so each expected value rules the other order
  // out.
  slot.Add(Unit("mul2", 1.2f));
  slot.Add(Unit("plus1", 5));
  EXPECT_FLOAT_EQ(slot.value(), 18);  // (10 + 5) x 1.2

  auto swapped = Set({"slotAB"}, "10");
  swapped->Item(AttributeType::atk)->Add(Unit("plus2", 5));
  swapped->Item(AttributeType::atk)->Add(Unit("mul1", 1.2f));
  EXPECT_FLOAT_EQ(Atk(*swapped), 17);  // 10 x 1.2 + 5
}

TEST_F(AttributeTest, EqualPrioritiesKeepArrivalOrderAndUnknownAlgorithmsAreSkipped) {
  ReplaceRecords<AttributeUnitTemplate>({Record({"slot", "atk", "@atk", "A", "plus", "0"}),
                                         Record({"p", "atk", "@atk", "A", "plus", "1"}),
                                         Record({"m", "atk", "@atk", "A", "multiply", "1"}),
                                         Record({"x", "atk", "@atk", "A", "divide", "1"})});
  auto plusFirst = Set({"slot"}, "10");
  plusFirst->Add(Unit("p", 5));
  // Had this unit been applied, in whatever way, 100 would show in the result. Without it the sum
  // is (10 + 5) x 2 = 30, and the other order gives 10 x 2 + 5 = 25.
  plusFirst->Add(Unit("x", 100));
  plusFirst->Add(Unit("m", 2));
  auto multiplyFirst = Set({"slot"}, "10");
  multiplyFirst->Add(Unit("m", 2));
  multiplyFirst->Add(Unit("p", 5));
  EXPECT_FLOAT_EQ(Atk(*plusFirst), 30);
  EXPECT_FLOAT_EQ(Atk(*multiplyFirst), 25);
}

TEST_F(AttributeTest, AGlobalUnitReachesEverySetWithAMatchingSlotAndLeavesOnRemoval) {
  auto both = Set({"slotAB", "slotHp"}, "10,50");
  auto onlyB = Set({"slotB"}, "10");
  int changes = 0;
  AttributeNotifier::onAttributeChanged.Add(this, [&] { ++changes; });

  const AttributeUnitPtr bonus = Unit("plus1", 2);
  AttributeNotifier::instance().AddAttributeUnit(bonus);
  EXPECT_FLOAT_EQ(Atk(*both), 12);
  EXPECT_FLOAT_EQ(Atk(*onlyB), 10);  // its tags do not hold A
  EXPECT_FLOAT_EQ(both->Item(AttributeType::hp)->value(), 50);  // another type
  EXPECT_EQ(changes, 1);

  // A set built later takes the units already there.
  auto later = Set({"slotAB"}, "1");
  EXPECT_FLOAT_EQ(Atk(*later), 3);

  AttributeNotifier::instance().RemoveAttributeUnit(bonus);
  EXPECT_FLOAT_EQ(Atk(*both), 10);
  EXPECT_FLOAT_EQ(Atk(*later), 1);
  // The count rises by one per call on the notifier, not per set: this removal reached two sets.
  // Building the later set raised nothing.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(AttributeNotifier::instance().attributeUnits().empty());
}

TEST_F(AttributeTest, AReleasedSetKeepsItsUnitsButTakesNoMore) {
  auto set = Set({"slotAB"}, "10");
  AttributeNotifier::instance().AddAttributeUnit(Unit("plus1", 2));
  set->Release();
  AttributeNotifier::instance().AddAttributeUnit(Unit("plus1", 3));
  // 10 + 2: the unit taken before the release stays, and the 3 added afterwards does not arrive.
  EXPECT_FLOAT_EQ(Atk(*set), 12);
  // Building it again registers it again, with every global unit.
  set->InitSlots({Row("slotAB")}, "10", "test values");
  // 10 + 2 + 3. The rebuild drops the old units before taking the global ones, or the 2 would
  // count twice and give 17.
  EXPECT_FLOAT_EQ(Atk(*set), 15);
}

TEST_F(AttributeTest, RemovingOneOfTwoEqualUnitsLeavesTheOtherInEverySlot) {
  auto first = Set({"slotAB"}, "10");
  auto second = Set({"slotAB"}, "20");
  const AttributeUnitPtr talentA = Unit("plus1", 2);
  const AttributeUnitPtr talentB = Unit("plus1", 2);
  AttributeNotifier::instance().AddAttributeUnit(talentA);
  AttributeNotifier::instance().AddAttributeUnit(talentB);
  // Removal goes by identity. Matching by row and value would take both units away and leave 10
  // and 20.
  AttributeNotifier::instance().RemoveAttributeUnit(talentA);
  EXPECT_FLOAT_EQ(Atk(*first), 12);
  EXPECT_FLOAT_EQ(Atk(*second), 22);
  ASSERT_EQ(AttributeNotifier::instance().attributeUnits().size(), 1u);
  // The sums are the same whichever unit is left, so this comparison shows that the right one
  // stayed.
  EXPECT_EQ(AttributeNotifier::instance().attributeUnits().front(), talentB);
}

TEST_F(AttributeTest, ASetThatEndsLeavesTheNotifier) {
  auto set = Set({"slotAB"}, "10");
  set.reset();
  AttributeNotifier::instance().AddAttributeUnit(Unit("plus1", 2));  // would reach a freed set
  // No value is left to compare, so the test passes by getting here without touching freed memory.
  SUCCEED();
}

TEST_F(AttributeTest, TextsShowTheValueWithTwoDecimalsAndTheBonusApart) {
  auto set = Set({"slotAB"}, "100");
  AttributeSlot& slot = *set->Item(AttributeType::atk);
  slot.Add(Unit("plus1", 12.5f));
  EXPECT_EQ(slot.description(), "Attack 112.5");
  // Base and bonus are shown apart only in the details, with the bonus in colour. Trailing zeros
  // are dropped, so 112.50 reads 112.5.
  EXPECT_EQ(slot.details(), "Attack 112.5 (100+<b><color=#00AF00FF>12.5</color></b>)");

  auto big = Set({"slotAB"}, "1234.9");
  // From thousands on, the short form divides by 1000 and keeps two decimals: 1234.9 becomes
  // 1.23K.
  EXPECT_EQ(big->Item(AttributeType::atk)->descriptionKM(), "Attack 1.23K");
  auto third = Set({"slotAB"}, "3.33333");
  EXPECT_EQ(third->Item(AttributeType::atk)->description(), "Attack 3.33");
}

TEST_F(AttributeTest, SlotsThatDoNotFitStopTheBuildingUnregistered) {
  AttributeNotifier::instance().AddAttributeUnit(Unit("plus1", 2));
  auto extra = Set({"slotAB"}, "4,5,6");
  EXPECT_FLOAT_EQ(Atk(*extra), 6) << "items beyond the slots are ignored";

  struct Case {
    std::vector<const char*> slots;
    // Slots made before the failing one stay in the set, here the single slotAB.
    size_t slotsBuilt;
  };
  // The first case fails because slotAB and slotB are both attack slots and a set takes one slot
  // per type. The second fails on a row that does not exist. Neither gets as far as slotHp.
  for (const Case& c : {Case{{"slotAB", "slotB", "slotHp"}, 1}, Case{{"slotAB", "missing", "slotHp"}, 1}}) {
    SCOPED_TRACE(c.slots[1]);
    log_->Clear();
    // Built whole first, so that the failed build also has to take it off the notifier.
    auto set = Set({"slotAB"}, "10");
    std::vector<RowRef<AttributeUnitTemplate>> rows;
    for (const char* key : c.slots) rows.push_back(Row(key));
    set->InitSlots(rows, "1,2,3", "test values");
    EXPECT_EQ(set->attributeSlots().size(), c.slotsBuilt);
    EXPECT_EQ(log_->Count(LogLevel::Error), 1);
    AttributeNotifier::instance().AddAttributeUnit(Unit("plus1", 3));
    // Covers both the unit added at the top of the test, which a finished build would have taken,
    // and the one added after the failure.
    for (const auto& slot : set->attributeSlots()) EXPECT_TRUE(slot->attributeUnits().empty()) << "no global unit";
  }
}

// An attack and a life, as a hostile data file writes them: each value
// outside its attribute's range reads as the nearest bound, one that is no
// number (or missing) as the attribute's default, each said once for its
// place, naming the place, the item and its attribute.
TEST_F(AttributeTest, AValueOutsideItsAttributesSenseIsHeldToItAndSaidOnceForItsPlace) {
  // The rows fix attack to 1 through 100000 with default 10, and life to 1 through 10000 with
  // default 100. Infinity counts as a number beyond the range and goes to the bound, while nan is
  // no number and takes the default. The warnings are beginnings of messages, matched as parts of
  // the log.
  const struct {
    std::string values;
    float atk, hp;
    std::vector<std::string> warnings;
  } cases[] = {
      {"10", 10, 100, {"item 2 (hp): '' is no number of its kind; using 100"}},
      {"ten,5", 10, 5, {"item 1 (atk): 'ten' is no number of its kind; using 10"}},
      {"-1,5", 1, 5, {"item 1 (atk): '-1' is below the least sound value 1; using it"}},
      {"0,0", 1, 1, {"item 1 (atk): '0' is below", "item 2 (hp): '0' is below"}},
      {"1e308,2147483647", 100000, 10000, {"item 1 (atk): '1e308' is above", "item 2 (hp): '2147483647' is above"}},
      {"nan,-inf", 10, 1, {"item 1 (atk): 'nan' is no number", "item 2 (hp): '-inf' is below"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.values);
    // The values are part of the place's name, so each case is a new place and its warnings are
    // not held back by an earlier case.
    const std::string where = "WeaponLevelTemplate row '" + c.values + "' column attributeSetValues";
    log_->Clear();
    // Three builds from the same place must still log each warning once.
    for (int build = 0; build < 3; ++build) {
      AttributeSet set;
      set.InitSlots({Row("slotAB"), Row("slotHp")}, c.values, where);
      ASSERT_EQ(set.attributeSlots().size(), 2u);
      EXPECT_FLOAT_EQ(Atk(set), c.atk);
      EXPECT_FLOAT_EQ(set[AttributeType::hp]->value(), c.hp);
    }
    ASSERT_EQ(log_->Count(LogLevel::Warning), static_cast<int>(c.warnings.size())) << "once for its place";
    for (const std::string& warning : c.warnings) EXPECT_TRUE(log_->Contains(LogLevel::Warning, where + " " + warning));
    EXPECT_EQ(log_->Count(LogLevel::Error), 0);
  }
}

// Talents each within their own range can still combine past an
// attribute's sense: a multiplier of 0 leaves an attack that harms.
TEST_F(AttributeTest, ModifiersNeverTakeASlotPastItsAttributesSense) {
  auto set = Set({"slotAB"}, "10");
  AttributeNotifier::instance().AddAttributeUnit(Unit("mul2", 0));
  // 10 x 0 is 0, raised to the least attack of 1.
  EXPECT_FLOAT_EQ(Atk(*set), 1);
  AttributeNotifier::instance().AddAttributeUnit(Unit("plus2", 1e9f));  // after the multiplier
  // Both units have priority 2, so the later one is added after the multiplication: 0 + 1e9, cut
  // to 100000. Applied first, it would be multiplied away.
  EXPECT_FLOAT_EQ(Atk(*set), 100000);
  // Holding a combined result to its range is silent, unlike a bad value in the data.
  EXPECT_EQ(log_->Count(LogLevel::Warning), 0);
}

TEST_F(AttributeTest, SetsBuiltFromUnitsTakeTheirValuesAsBases) {
  AttributeNotifier::instance().AddAttributeUnit(Unit("plus1", 2));
  AttributeSet one;
  // The unit serves as slot description and base in one: base 10 plus the global 2.
  one.InitSlots(Unit("slotAB", 10));
  EXPECT_FLOAT_EQ(Atk(one), 12);

  AttributeSet several;
  several.InitSlots({Unit("slotAB", 10), Unit("slotHp", 50)});
  EXPECT_FLOAT_EQ(Atk(several), 12);
  EXPECT_FLOAT_EQ(several.Item(AttributeType::hp)->value(), 50);

  // Building again replaces the two earlier slots. The empty unit stops the build after life, so
  // attack is not made.
  several.InitSlots({Unit("slotHp", 50), AttributeUnitPtr(), Unit("slotAB", 10)});
  EXPECT_EQ(several.attributeSlots().size(), 1u);
  EXPECT_EQ(log_->Count(LogLevel::Error), 1);
}

TEST_F(AttributeTest, ASlotRecomputesWhenMarkedDirtyAndClearsItsUnits) {
  auto set = Set({"slotAB"}, "10");
  AttributeSlot& slot = *set->Item(AttributeType::atk);
  const AttributeUnitPtr bonus = Unit("plus1", 2);
  slot.Add(bonus);
  EXPECT_FLOAT_EQ(slot.value(), 12);
  // The slot shares the unit with the test but is not told of the change, so it keeps its computed
  // value until Dirty is called.
  bonus->value = 5;
  EXPECT_FLOAT_EQ(slot.value(), 12) << "cached";
  slot.Dirty();
  EXPECT_FLOAT_EQ(slot.value(), 15);
  slot.Clear();
  EXPECT_TRUE(slot.attributeUnits().empty());
  // Clearing needs no Dirty call of its own: the next read gives the bare base.
  EXPECT_FLOAT_EQ(slot.value(), 10);
}

}  // namespace
