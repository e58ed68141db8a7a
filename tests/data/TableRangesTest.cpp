// Every number column of the tables, each set in a shipped row to the
// values a hostile data file holds: the row is kept, a value outside its
// column's range is named in one warning (table, row, column), and the
// value it is read as, written in its place, reads without a warning.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/CameraFollowingTemplate.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/SceneRewardTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SigninTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/SoundTemplate.h"
#include "data/tables/TalentLevelTemplate.h"
#include "data/tables/TalentLotteryTimesTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "data/tables/VibrationTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "support/RangeWarnings.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::LogLevel;

// One number column under test. The row types differ from table to table, so Of wraps each one in
// two plain functions and the test can walk every column in a single list.
struct Column {
  // The name has to be the spelling the loader puts into its warnings, letter case included
  // ("Delay", "ATK"), because the test builds the expected start of the warning from it.
  std::string table, key, name;
  std::function<void(const std::string&)> edit;  // writes the value into the shipped row
  std::function<bool()> kept;                    // whether the row reads
};

class TableRanges : public EconomyFixture {
 protected:
  // Binds row type T, a key and a column index into a Column. The index counts from zero with the
  // key as column 0, so the first value after the key is column 1.
  template <typename T>
  static Column Of(const std::string& key, size_t column, const std::string& name) {
    // Both functions hold their own copies of key and column, since they run long after this call
    // has returned.
    return {std::string(T::kTableName), key, name,
            [key, column](const std::string& value) { EditRow<T>(key, column, value); },
            [key] { return T::Tem(key) != nullptr; }};
  }

  // Pairs each column's index with its name by hand. A column moved in a table has to be moved
  // here too, or the edit lands in a neighbouring column and the warning names that one instead.
  static std::vector<Column> Columns() {
    std::vector<Column> columns{
        Of<LevelTemplate>("101", 8, "playerPursueRange"), Of<LevelTemplate>("101", 9, "playerATK"),
        Of<LevelTemplate>("101", 10, "playerHP"), Of<LevelTemplate>("101", 11, "obstacleHPfactor"),
        Of<LevelTemplate>("101", 12, "monsterHPfactor"), Of<LevelTemplate>("102", 13, "sceneCoinRewardFactor"),
        Of<LevelTemplate>("101", 14, "coinGetfree"), Of<LevelTemplate>("101", 15, "gemGetfree"),
        Of<LevelTemplate>("101", 16, "gemReward"), Of<LevelTemplate>("101", 17, "coinReward"),
        Of<LevelTemplate>("101", 22, "resultRecommendedProgress"),
        Of<MonsterTemplate>("1006", 3, "splitRadius"), Of<MonsterTemplate>("1001", 4, "scale"),
        Of<MonsterTemplate>("1001", 8, "hp"), Of<MonsterTemplate>("1001", 9, "ATK"),
        Of<MonsterTemplate>("1001", 10, "attackInterval"), Of<MonsterTemplate>("1001", 11, "attackRadius"),
        Of<ObstacleTemplate>("1001", 3, "hp"),
        Of<SceneRewardTemplate>("1001", 3, "modalDuration"), Of<SceneRewardTemplate>("1001", 7, "rewardValue"),
        Of<ConstantTemplate>("1", 17, "moveCameraSmoothness"), Of<ConstantTemplate>("1", 18, "triggerCameraSmoothness"),
        Of<ConstantTemplate>("1", 19, "minDragSlidingFactor"), Of<ConstantTemplate>("1", 20, "maxDragSlidingFactor"),
        Of<ConstantTemplate>("1", 21, "autoSlidingSpeed"), Of<ConstantTemplate>("1", 22, "autoSlidingSideWidth"),
        Of<PrimaryWeaponTemplate>("1001", 8, "unlockLevel"), Of<PrimaryWeaponTemplate>("1001", 10, "reserved"),
        Of<PrimaryWeaponTemplate>("1001", 11, "getGemPrice"), Of<PrimaryWeaponTemplate>("1001", 12, "getAdsTimes"),
        Of<PrimaryWeaponTemplate>("1001", 24, "minBulletSpeed"), Of<PrimaryWeaponTemplate>("1001", 25, "maxBulletSpeed"),
        Of<PrimaryWeaponTemplate>("1001", 26, "sightWidth"), Of<PrimaryWeaponTemplate>("1001", 27, "sightHeight"),
        Of<SecondaryWeaponTemplate>("2001", 5, "unlockLevel"), Of<SecondaryWeaponTemplate>("2001", 7, "reserved"),
        Of<SecondaryWeaponTemplate>("2001", 8, "getGemPrice"), Of<SecondaryWeaponTemplate>("2001", 9, "getAdsTimes"),
        Of<SkillTemplate>("3001", 4, "minSpeed"), Of<SkillTemplate>("3001", 5, "maxSpeed"),
        Of<SkillTemplate>("3001", 6, "angularSpeed"), Of<SkillTemplate>("3001", 11, "sightWidth"),
        Of<SkillTemplate>("3001", 12, "sightHeight"), Of<SkillTemplate>("3001", 13, "unlockLevel"),
        Of<SkillTemplate>("3001", 15, "reserved"), Of<SkillTemplate>("3001", 16, "getGemPrice"),
        Of<SkillTemplate>("3001", 17, "getAdsTimes"),
        Of<WeaponLevelTemplate>("1001:1", 1, "star"), Of<WeaponLevelTemplate>("1001:1", 2, "level"),
        Of<WeaponLevelTemplate>("1001:1", 3, "breakLevel"), Of<WeaponLevelTemplate>("1001:1", 4, "upgradeCost"),
        Of<TalentLevelTemplate>("1:1", 1, "attributeValue"), Of<TalentLotteryTimesTemplate>("1", 1, "goldCost"),
        Of<TalentTemplate>("1", 2, "upgradeLotteryWeight"), Of<TalentTemplate>("1", 3, "unlockLotteryWeight"),
        Of<VibrationTemplate>("3", 1, "duration"), Of<VibrationTemplate>("3", 2, "strength"),
        Of<VibrationTemplate>("3", 3, "vibrato"), Of<SoundTemplate>("1001", 2, "Delay"),
        Of<SoundTemplate>("1001", 3, "volume"), Of<CameraFollowingTemplate>("1", 3, "baseYawX"),
        Of<CameraFollowingTemplate>("1", 4, "baseYawY"), Of<SigninTemplate>("1", 5, "coinRewardCount"),
        Of<SigninTemplate>("1", 6, "gemRewardCount"), Of<QualityTemplate>("1", 5, "level"),
        Of<AttributeUnitTemplate>("101", 5, "priority")};
    // The order matters: these are columns 1 to 10 of the constants row, and the loop below takes
    // the column from the place in this array. "showSlideTipsInterval" at index 2 is column 3, so
    // a name put in the middle shifts all those after it.
    const char* constants[] = {"initialCoin", "initialGem", "showSlideTipsInterval", "taptostartHideLevel",
                               "quickUpgradeBarUnlockLevel", "primaryWeaponUnlockLevel", "secondaryWeaponUnlockLevel",
                               "skillWeaponUnlockLevel", "signinUnlockLevel", "talentUnlockLevel"};
    for (size_t i = 0; i < std::size(constants); ++i) columns.push_back(Of<ConstantTemplate>("1", i + 1, constants[i]));
    return columns;
  }

  // Texts of the captured warnings alone, in the order logged. Lines of other levels are left out
  // and so do not count against the limit of one warning per value.
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const engine::LogLine& line : log_->lines())
      if (line.level == LogLevel::Warning) texts.push_back(line.text);
    return texts;
  }
};

// Each column takes each value in two passes. The first checks that the row survives and that at
// most one warning names the place; the second writes the value the warning says was used and
// expects silence.
TEST_F(TableRanges, EveryNumberColumnReadsWithinItsRangeAndNamesWhereAValueWasOutside) {
  // No column's range reaches 2^31, and none takes "nan" or a word; -1 and 0
  // lie within some.
  const struct {
    std::string text;
    // True demands a warning. False demands nothing, because -1 and 0 lie inside some ranges and
    // outside others; if a warning does come, it still has to pass the checks below.
    bool outside;
  } hostile[] = {{"2147483647", true}, {"1e308", true},  {"nan", true}, {"-2147483648", true},
                 {"inf", true},        {"x", true},      {"-1", false}, {"0", false}};
  for (const Column& column : Columns()) {
    for (const auto& [value, outside] : hostile) {
      SCOPED_TRACE(column.table + " " + column.key + " " + column.name + " = " + value);
      // Without this the warnings of the value before would be counted again.
      log_->Clear();
      column.edit(value);
      // The lookup stands before the count so that a table parsed on demand has been parsed, and
      // has warned, by the time the log is read.
      ASSERT_TRUE(column.kept());
      const std::vector<std::string> warnings = Warnings();
      // A second warning would mean that the edit also disturbed another column or that one value
      // was reported twice. The assertion is fatal, since the code below relies on front() being
      // the only warning.
      ASSERT_LE(warnings.size(), 1u) << ::testing::PrintToString(warnings);
      if (warnings.empty()) {
        EXPECT_FALSE(outside);
        continue;  // the value lies within the column's range
      }
      // For the first camera row and "nan" this gives "CameraFollowingTemplate row '1' column
      // baseYawX: 'nan' ". The value stands in quotes exactly as written, before any trimming or
      // conversion.
      const std::string where = fmt::format("{} row '{}' column {}: '{}' ", column.table, column.key, column.name, value);
      ASSERT_TRUE(warnings.front().starts_with(where)) << warnings.front();
      // Either wording names the value that was used: a bound, as in "least sound value 1; using
      // it", or the fallback, as in "using 8".
      const std::string held = testsupport::HeldValue(warnings.front());
      log_->Clear();
      column.edit(held);
      ASSERT_TRUE(column.kept());
      // Shows that the bounds belong to their range, that a fallback lies within its own range,
      // and that the number as printed in the warning reads back without falling just outside.
      EXPECT_EQ(Warnings(), std::vector<std::string>{}) << "read as " << held;
    }
  }
}

}  // namespace
