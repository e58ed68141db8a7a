#include "data/TableRecord.h"

#include <gtest/gtest.h>

#include "data/tables/LevelType.h"
#include "engine/core/Log.h"

namespace {

using engine::LogLevel;

// One record "row" whose column 1 is field.
TableRecord RecordOf(std::string_view field) { return TableRecord("Fixture", {"row", field}); }

class TableRecordTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEchoToStderr(false); }
  engine::LogCapture log_;
};

TEST_F(TableRecordTest, IntegersTakeSignsAndBlanksAndNothingElse) {
  struct Case {
    std::string_view field;
    int32_t value;
    bool warns;
  };
  for (const Case& c : {Case{" -42 ", -42, false}, Case{"+7", 7, false}, Case{"2147483647", 2147483647, false},
                        Case{"1.5", 0, true}, Case{"12abc", 0, true}, Case{"2147483648", 0, true},
                        Case{"", 0, true}, Case{"+-1", 0, true}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Int("count"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warns ? 1 : 0) << "'" << c.field << "'";
  }
  TableRecord record = RecordOf("x");
  record.Int("count");
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Fixture row 'row' column count: 'x'"));
}

TEST_F(TableRecordTest, DecimalsUseAPointAndMayHaveAnExponent) {
  struct Case {
    std::string_view field;
    float value;
    bool warns;
  };
  for (const Case& c : {Case{"0.5", 0.5f, false}, Case{" -2.25 ", -2.25f, false}, Case{"1e2", 100.0f, false},
                        Case{"+3", 3.0f, false}, Case{"1,5", 0, true}, Case{"inf", 0, true}, Case{"nan", 0, true},
                        Case{"1e999", 0, true}, Case{"", 0, true}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Float("speed"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warns ? 1 : 0) << "'" << c.field << "'";
  }
}

// Hit points, attack and amounts given: 0 or less means nothing a row could want.
TEST_F(TableRecordTest, PositiveColumnsWarnOfZeroOrLessAndReadItAsZero) {
  struct Case {
    std::string_view field;
    float value;
    bool warns;
  };
  for (const Case& c : {Case{"12", 12, false}, Case{"0", 0, true}, Case{"-5", 0, true}, Case{"x", 0, true}}) {
    log_.Clear();
    TableRecord record("Fixture", {"row", c.field, c.field});
    EXPECT_EQ(record.PositiveInt("playerHP"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(record.PositiveFloat("monsterHPfactor"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warns ? 2 : 0) << "'" << c.field << "'";
  }
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Fixture row 'row' column playerHP: 'x' is not an integer"));
  TableRecord record("Fixture", {"row", "0.25", "-0.5"});
  EXPECT_EQ(record.PositiveFloat("monsterHPfactor"), 0.25f);
  EXPECT_EQ(record.PositiveFloat("monsterHPfactor"), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Fixture row 'row' column monsterHPfactor: '-0.5' is not above 0; using 0"));
}

// Prices and costs: 0 is a price (free, or not sold), below 0 would pay the player.
TEST_F(TableRecordTest, PricesBelowZeroAreWarnedOfAndReadAsZero) {
  struct Case {
    std::string_view field;
    int32_t value;
    const char* warning;  // none: no warning
  };
  for (const Case& c : {Case{"100", 100, nullptr}, Case{"0", 0, nullptr}, Case{"-1", 0, "is a price below 0"},
                        Case{"-2147483648", 0, "is a price below 0"}, Case{"x", 0, "is not an integer"}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Price("upgradeCost"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warning ? 1 : 0) << "'" << c.field << "'";
    if (c.warning) {
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning)) << "'" << c.field << "'";
    }
  }
}

// A bounded list keeps its first items and refuses the rest with one
// warning, however long the field.
TEST_F(TableRecordTest, BoundedListsKeepTheFirstItemsAndRefuseTheRest) {
  struct Case {
    std::string field;
    std::string kept;
    const char* warning;  // none: no warning
  };
  std::string huge;
  for (int i = 0; i < 1'000'000; ++i) huge += "7,";
  const Case cases[] = {
      {"", "", nullptr},
      {"1001", "1001", nullptr},
      {",1001,,1002,", "1001,1002", nullptr},
      {"1,2,3", "1,2,3", nullptr},
      {"1,2,3,4", "1,2,3", "1 items past the first 3 are refused"},
      {huge, "7,7,7", "999997 items past the first 3 are refused"},
  };
  for (const Case& c : cases) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.BoundedList("split", 3), c.kept) << c.field.substr(0, 20);
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warning ? 1 : 0) << c.field.substr(0, 20);
    if (c.warning) {
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, std::string("Fixture row 'row' column split: ") + c.warning));
    }
  }
}

TEST_F(TableRecordTest, FlagsAreTrueOrFalseInAnyCase) {
  struct Case {
    std::string_view field;
    bool value;
    bool warns;
  };
  for (const Case& c : {Case{" TRUE ", true, false}, Case{"false", false, false}, Case{"True", true, false},
                        Case{"1", false, true}, Case{"yes", false, true}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Flag("fog"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warns ? 1 : 0) << "'" << c.field << "'";
  }
}

TEST_F(TableRecordTest, EnumerationsByExactNameOrByNumber) {
  struct Case {
    std::string_view field;
    LevelType value;
    bool warns;
  };
  for (const Case& c : {Case{"normal", LevelType::normal, false}, Case{" bonus ", LevelType::bonus, false},
                        Case{"1", LevelType::normal, false}, Case{"-1", LevelType::None, false},
                        Case{"Normal", LevelType::None, true}, Case{"2", LevelType::Quantity, false},
                        Case{"Quantity", LevelType::Quantity, false}, Case{"None", LevelType::None, false},
                        Case{"7", static_cast<LevelType>(7), false}, Case{"1.5", LevelType::None, true},
                        Case{"", LevelType::None, true}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Enum<LevelType>("levelType"), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warns ? 1 : 0) << "'" << c.field << "'";
  }
  EXPECT_EQ(EnumName(LevelType::normal), "normal");
  EXPECT_EQ(EnumName(LevelType::None), "None");
  EXPECT_EQ(EnumName(LevelType::Quantity), "Quantity");
  EXPECT_EQ(EnumName(static_cast<LevelType>(7)), "7");
}

TEST_F(TableRecordTest, VectorsAndColoursThatDoNotParseMakeTheRecordMalformed) {
  TableRecord good("Fixture", {"row", "1, 2 ,-3", "0.1,0.2,0.3,1"});
  EXPECT_EQ(good.Vector("following"), engine::Vector3(1, 2, -3));
  EXPECT_EQ(good.Colour("color"), engine::Color(0.1f, 0.2f, 0.3f, 1));
  EXPECT_FALSE(good.malformed());
  EXPECT_EQ(good.fieldsRead(), 3u);

  for (std::string_view field : {"1,2", "1,x,3", ""}) {
    TableRecord bad = RecordOf(field);
    bad.Vector("following");
    EXPECT_TRUE(bad.malformed()) << "'" << field << "'";
  }
  TableRecord badColour = RecordOf("1,1,1");
  badColour.Colour("color");
  EXPECT_TRUE(badColour.malformed());
}

TEST_F(TableRecordTest, TextIsTakenExactly) {
  TableRecord record("Fixture", {"row", " two\nlines, \"quoted\" ", ""});
  EXPECT_EQ(record.Text("text"), " two\nlines, \"quoted\" ");
  EXPECT_EQ(record.ValueList("values"), "");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

}  // namespace
