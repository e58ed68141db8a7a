/*
 * Builds single records by hand and checks what each typed read returns and what it logs. A record
 * is a table name and its fields, the key first; every read takes the next field, so the order of
 * the calls picks the column and the name passed in only labels the warning. The tests that run
 * through cases clear the log and make a new record for each one, because both the warnings and
 * the read position carry over. Numbers, flags and enumerations that cannot be read give a
 * fallback and a warning, whereas a vector or colour that does not parse marks the whole record as
 * malformed.
 */
#include "data/TableRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "data/tables/LevelType.h"
#include "engine/core/Log.h"

namespace {

using engine::LogLevel;

// One record "row" whose column 1 is field.
TableRecord RecordOf(std::string_view field) { return TableRecord("Fixture", {"row", field}); }

// Gives each test its own log capture, so warnings are counted from zero.
class TableRecordTest : public ::testing::Test {
 protected:
  // The warnings are provoked on purpose and would only clutter the test output. The setting is
  // static, and nothing here turns it back on.
  void SetUp() override { engine::Log::SetEchoToStderr(false); }
  engine::LogCapture log_;
};

// Every number column reads within its range: a value outside takes the
// nearest bound (however far outside, past 32 bits or a float's range
// included), text that is no number of the kind the range's fallback, each
// with one warning naming the table, row and column. An integer is a sign
// and decimal digits only: an exponent, a point or a word is no integer.
TEST_F(TableRecordTest, NumbersReadWithinTheirColumnsRange) {
  // The float serves the integer cases as well: the results stay between 1 and 100, which a float
  // holds exactly, so comparing for equality is sound.
  struct Case {
    std::string_view field;
    float value;
    const char* warning;  // none: no warning
  };
  // Least value, greatest value, fallback. The fallback 8 differs from both bounds, so the result
  // alone tells whether a field was clamped or was not taken for a number.
  const engine::ValueRange<int32_t> counts{1, 100, 8};
  // Digits alone still make an integer, whatever their count, so this has to read as too large and
  // give 100, not the fallback 8.
  const std::string nines(400, '9');  // past a double's range
  // Blanks around the number and leading zeros are accepted: " -0012 " is -12, which lies below 1
  // and reads as 1. A blank inside, as in "1 2", makes the text no number.
  for (const Case& c : {Case{" 42 ", 42, nullptr}, Case{"+7", 7, nullptr}, Case{"100", 100, nullptr},
                        Case{"0", 1, "is below the least sound value 1; using it"},
                        Case{"-2147483648", 1, "is below the least sound value 1"},
                        Case{"2147483647", 100, "is above the most sound value 100; using it"},
                        Case{"2147483648", 100, "is above"}, Case{"99999999999999999999", 100, "is above"},
                        Case{nines, 100, "is above"},
                        Case{" -0012 ", 1, "is below"}, Case{"-99999999999", 1, "is below"},
                        Case{"1e3", 8, "is no number of its kind; using 8"}, Case{"1E3", 8, "is no number"},
                        Case{"1e308", 8, "is no number"}, Case{"1e999", 8, "is no number"},
                        Case{"inf", 8, "is no number"}, Case{"0x10", 8, "is no number"}, Case{"12.0", 8, "is no number"},
                        Case{"1.5", 8, "is no number"}, Case{"nan", 8, "is no number"}, Case{"12abc", 8, "is no number"},
                        Case{"", 8, "is no number"}, Case{"+-1", 8, "is no number"}, Case{"-", 8, "is no number"},
                        Case{"1 2", 8, "is no number"}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Int("count", counts), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warning ? 1 : 0) << "'" << c.field << "'";
    if (c.warning) {
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning)) << "'" << c.field << "'";
    }
  }
  // Exponents count here, unlike for integers: "1e1" is 10. A number too small or too large for a
  // float still has a side, so "1e-50" gives 0.1 and "1e999" gives 30; "nan" has none and takes
  // the fallback 1.
  const engine::ValueRange<float> factors{0.1f, 30, 1};
  for (const Case& c : {Case{"0.5", 0.5f, nullptr}, Case{" 1e1 ", 10, nullptr}, Case{"+3", 3, nullptr},
                        Case{"-1", 0.1f, "is below the least sound value 0.1"}, Case{"1e-50", 0.1f, "is below"},
                        Case{"1e308", 30, "is above the most sound value 30"}, Case{"1e999", 30, "is above"},
                        Case{"-inf", 0.1f, "is below"}, Case{"nan", 1, "is no number of its kind; using 1"},
                        Case{"1,5", 1, "is no number"}, Case{"", 1, "is no number"}}) {
    log_.Clear();
    TableRecord record = RecordOf(c.field);
    EXPECT_EQ(record.Float("monsterHPfactor", factors), c.value) << "'" << c.field << "'";
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warning ? 1 : 0) << "'" << c.field << "'";
    if (c.warning) {
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, c.warning)) << "'" << c.field << "'";
    }
  }
  // The cases above look for fragments only, so the full start of the message, with table, row and
  // column, is checked once here.
  TableRecord record = RecordOf("x");
  record.Int("count", counts);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "Fixture row 'row' column count: 'x' is no number"));
  // Where a bound would change what the value means, every value outside takes the fallback.
  TableRecord spawns = RecordOf("-5");
  // The fourth member turns clamping off. With it -5 reads as the fallback 0, where a clamped read
  // would give the bound -1.
  EXPECT_EQ(spawns.Int("amount", {-1, 1000, 0, engine::Outside::fallback}), 0);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "column amount: '-5' is outside -1 to 1000; using 0"));
}

// A bounded list keeps its first items and refuses the rest with one
// warning, however long the field.
TEST_F(TableRecordTest, BoundedListsKeepTheFirstItemsAndRefuseTheRest) {
  struct Case {
    std::string field;
    // The list comes back as one text joined by commas, with empty pieces dropped: ",1001,,1002,"
    // gives "1001,1002".
    std::string kept;
    const char* warning;  // none: no warning
  };
  std::string huge;
  // The comma at the end leaves an empty piece, which is not counted as an item: 1,000,000 items
  // less the 3 kept makes the 999,997 refused.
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
    // The message shows 20 characters at most, as the largest field is two million long.
    EXPECT_EQ(record.BoundedList("split", 3), c.kept) << c.field.substr(0, 20);
    EXPECT_EQ(log_.Count(LogLevel::Warning), c.warning ? 1 : 0) << c.field.substr(0, 20);
    if (c.warning) {
      EXPECT_TRUE(log_.Contains(LogLevel::Warning, std::string("Fixture row 'row' column split: ") + c.warning));
    }
  }
}

// Only the two words count, with blanks around them allowed. Anything else, "1" included, reads as
// false, and the warning is what tells it from a real "false".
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

// Names are case-sensitive, but a number is taken as it stands even if no enumerator has it, as 7
// shows. A failed read gives None, the same value as "-1" or "None", so only the warning tells
// them apart.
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
  // The way back: a value without a name is written as its number, which Enum reads again as the
  // same value.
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
  // The key counts as a read field, so a vector and a colour make 3.
  EXPECT_EQ(good.fieldsRead(), 3u);

  for (std::string_view field : {"1,2", "1,x,3", ""}) {
    TableRecord bad = RecordOf(field);
    // The returned vector is ignored on purpose; the malformed flag is what tells a failed read.
    bad.Vector("following");
    EXPECT_TRUE(bad.malformed()) << "'" << field << "'";
  }
  // Three components are too few: a colour needs its alpha written out, it is not filled in.
  TableRecord badColour = RecordOf("1,1,1");
  badColour.Colour("color");
  EXPECT_TRUE(badColour.malformed());
}

// Text keeps its outer blanks, line feeds and quotes, unlike numbers and flags, which are trimmed.
// An empty list of values is valid and causes no warning.
TEST_F(TableRecordTest, TextIsTakenExactly) {
  TableRecord record("Fixture", {"row", " two\nlines, \"quoted\" ", ""});
  EXPECT_EQ(record.Text("text"), " two\nlines, \"quoted\" ");
  EXPECT_EQ(record.ValueList("values"), "");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

}  // namespace
