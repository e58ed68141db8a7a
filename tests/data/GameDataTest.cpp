// The shipped data set: every table loads cleanly and the rows fit together
// the way the game reads them.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "data/ConfigManager.h"
#include "data/TableText.h"
#include "data/TableValue.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/CameraFollowingTemplate.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/MessageTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/SceneRewardTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SigninTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/SoundTemplate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/TalentLevelTemplate.h"
#include "data/tables/TalentLotteryTimesTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "data/tables/VibrationTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"
#include "support/EngineTest.h"

namespace {

using engine::LogLevel;

// Text keys the game's code reads.
const std::vector<std::string> kCodeTextKeys = {
    "@1004",  "@1005",  "@1006",  "@1101",  "@10004", "@10006", "@11001", "@11003", "@11006", "@11007", "@12001",
    "@12002", "@13001", "@13002", "@13003", "@16004", "@2007",  "@3002",  "@3007",  "@3008",
    "@3009",  "@3010",  "@3014",  "@3015",  "@3018",  "@3019",  "@3021",  "@3022",  "@3023",
    "@3024",  "@3025",  "@3026",  "@3027",  "@4005",  "@4007",  "@4009",  "@4012",  "@4028",
    "@6002",  "@7001",  "@7002",  "@7004",  "@7005",  "@8003",  "@8004"};
// Sound keys the game's code plays.
const std::vector<std::string> kCodeSoundKeys = {
    "1001", "1002", "1003", "1004", "1005", "1006", "1007", "1008", "1013", "1014", "1015", "1016",
    "1017", "1018", "1019", "1020", "1021", "1022", "1023", "1024", "1025", "1026", "1027", "1031",
    "1035", "1036", "1039", "1040", "1041", "1046", "1047", "1051", "1052", "1056", "1060", "2001", "2002"};
// Keys that must have a message row with a text.
const std::vector<std::string> kMessageKeys = {"notify:nextday", "notify:thirdday", "notify:fourthday"};
// The first entry is the reference that the other languages are compared with, and the one that
// must hold the keys named by code, data and layouts.
const std::vector<std::string> kStringAssets = {"StringTemplate", "StringTemplate_Chinese", "StringTemplate_Japanese"};

// Joins the captured lines that are not Info into one text. Comparing that text with "" makes a
// failing test print the lines themselves rather than a bare count.
std::string Warnings(const engine::LogCapture& log) {
  std::string text;
  for (const auto& line : log.lines())
    if (line.level != LogLevel::Info) text += line.text + "\n";
  return text;
}

// Reports empty references by their position without stopping, so one run shows all the bad ones
// in a list. Callers that go on to use the rows still need their own check for null, and an empty
// list passes, which is why emptiness is tested separately.
template <typename Row>
void ExpectAllNamed(const std::vector<RowRef<Row>>& list, const std::string& where) {
  for (size_t i = 0; i < list.size(); ++i) EXPECT_TRUE(list[i]) << where << " item " << i;
}

// Leaves out empty references and merges repeated keys. The result is therefore smaller than the
// list whenever a row is missing or named twice, which the shop checks rely on.
template <typename Row>
std::set<std::string> KeySet(const std::vector<RowRef<Row>>& list) {
  std::set<std::string> keys;
  for (const auto& row : list)
    if (row) keys.insert(row->key);
  return keys;
}

// Takes the whole placeholder, format part included, so "{0}" and "{0:F1}" count as different. As
// the result is a set, order and repetition don't matter: "{0} of {1}" equals "{1}: {0}, {0}",
// which leaves translators free to rearrange a sentence.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+[^}]*\})");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
    found.insert(it->str());
  return found;
}

class GameDataTest : public testsupport::EngineTest {
 protected:
  // The fatal assertion keeps a test body from running when the main table is empty, so the tests
  // may use config without checking it. The emptiness test comes first because front() on an empty
  // list is undefined.
  void SetUp() override {
    EngineTest::SetUp();
    config = MainTemplate::Lis().empty() ? nullptr : MainTemplate::Lis().front();
    ASSERT_TRUE(config) << "the main table has no row";
  }

  // The first row of the main table, from which the tests reach the lists of levels, weapons,
  // talents and sign-in days.
  RowRef<MainTemplate> config;
};

TEST_F(GameDataTest, EveryTableLoadsWithoutAWarning) {
  // Filling this map calls Dic() on the tables, so it has to happen before the log is read at the
  // end of the test. A table added to the game needs its own entry here to be covered.
  const std::map<std::string, size_t> sizes = {
      {"AttributeUnitTemplate", AttributeUnitTemplate::Dic().size()},
      {"CameraFollowingTemplate", CameraFollowingTemplate::Dic().size()},
      {"ConstantTemplate", ConstantTemplate::Dic().size()},
      {"LevelTemplate", LevelTemplate::Dic().size()},
      {"MainTemplate", MainTemplate::Dic().size()},
      {"MessageTemplate", MessageTemplate::Dic().size()},
      {"MonsterTemplate", MonsterTemplate::Dic().size()},
      {"ObstacleTemplate", ObstacleTemplate::Dic().size()},
      {"PrimaryWeaponTemplate", PrimaryWeaponTemplate::Dic().size()},
      {"QualityTemplate", QualityTemplate::Dic().size()},
      {"SceneRewardTemplate", SceneRewardTemplate::Dic().size()},
      {"SecondaryWeaponTemplate", SecondaryWeaponTemplate::Dic().size()},
      {"SigninTemplate", SigninTemplate::Dic().size()},
      {"SkillTemplate", SkillTemplate::Dic().size()},
      {"SoundTemplate", SoundTemplate::Dic().size()},
      {"StringTemplate", StringTemplate::Dic().size()},
      {"TalentLevelTemplate", TalentLevelTemplate::Dic().size()},
      {"TalentLotteryTimesTemplate", TalentLotteryTimesTemplate::Dic().size()},
      {"TalentTemplate", TalentTemplate::Dic().size()},
      {"VibrationTemplate", VibrationTemplate::Dic().size()},
      {"WeaponLevelTemplate", WeaponLevelTemplate::Dic().size()},
      {"WeaponPropertyTemplate", WeaponPropertyTemplate::Dic().size()},
  };
  // Checked apart from the log, since a table without rows need not have produced a warning.
  for (const auto& [name, size] : sizes) EXPECT_GT(size, 0u) << name;
  EXPECT_EQ(Warnings(*log_), "");
}

TEST_F(GameDataTest, TheRootRowListsWhatTheGameIndexes) {
  ExpectAllNamed(config->levelList, "level");
  ExpectAllNamed(config->loopLevelList, "loopLevel");
  ExpectAllNamed(config->signinList, "signin");
  ExpectAllNamed(config->talentList, "talent");
  ExpectAllNamed(config->talentLotteryTimesList, "talentLotteryTimes");
  ExpectAllNamed(config->shopPrimaryWeaponList, "shopPrimaryWeapon");
  ExpectAllNamed(config->shopSecondaryWeaponList, "shopSecondaryWeapon");
  ExpectAllNamed(config->shopSkillWeaponList, "shopSkillWeapon");
  ExpectAllNamed(config->commonAttributeSetList, "commonAttributeSet");
  EXPECT_FALSE(config->levelList.empty());
  EXPECT_FALSE(config->loopLevelList.empty());  // the ring after the last normal level
  EXPECT_EQ(config->signinList.size(), 7u);     // the sign-in page shows a week
  EXPECT_EQ(config->talentList.size(), 8u);     // the talent page has eight cells
  EXPECT_FALSE(config->talentLotteryTimesList.empty());
  EXPECT_GE(config->shopPrimaryWeaponList.size(), 2u);  // the starting weapon and the buying tutorial's
  EXPECT_FALSE(config->shopSecondaryWeaponList.empty());
  EXPECT_FALSE(config->shopSkillWeaponList.empty());
  ASSERT_TRUE(config->constant);

  // Shop keys identify the owned weapons; the first primary is owned from the start.
  EXPECT_EQ(KeySet(config->shopPrimaryWeaponList).size(), config->shopPrimaryWeaponList.size());
  // A repeated key makes the set smaller than the list: keys a, a, b give 2 against 3.
  EXPECT_EQ(KeySet(config->shopSecondaryWeaponList).size(), config->shopSecondaryWeaponList.size());
  EXPECT_EQ(KeySet(config->shopSkillWeaponList).size(), config->shopSkillWeaponList.size());
  const auto& starter = *config->shopPrimaryWeaponList.front();
  EXPECT_EQ(starter.getGemPrice, 0);
  EXPECT_EQ(starter.getAdsTimes, 0);
  // The second weapon must cost gems, unlike the starter, or there would be nothing to pay when
  // buying it.
  EXPECT_GT(config->shopPrimaryWeaponList[1]->getGemPrice, 0);

  // The common set holds the coin factor, with one base value per slot.
  std::set<AttributeType> common;
  for (const auto& slot : config->commonAttributeSetList) common.insert(slot->type);
  EXPECT_TRUE(common.contains(AttributeType::game_gold_factor));
  // Values and slots are separate columns matched by position, so their counts must agree. One
  // value too few would leave the last slot without a base.
  EXPECT_EQ(TableText::ListItems(config->commonAttributeSetValues).size(), config->commonAttributeSetList.size());
  for (std::string_view value : TableText::ListItems(config->commonAttributeSetValues))
    EXPECT_TRUE(TableValue::ParseFloat(value)) << value;
}

TEST_F(GameDataTest, ConstantsAreConsistent) {
  const ConstantTemplate& c = *config->constant;
  // Strictly less, because equal limits would leave no range to slide in.
  EXPECT_LT(c.minDragSlidingFactor, c.maxDragSlidingFactor);
  // Levels are numbered from 1 here, as in the weapons' level rows, so 0 is not a valid unlock
  // level.
  for (int32_t level : {c.quickUpgradeBarUnlockLevel, c.primaryWeaponUnlockLevel, c.secondaryWeaponUnlockLevel,
                        c.skillWeaponUnlockLevel, c.signinUnlockLevel, c.talentUnlockLevel})
    EXPECT_GE(level, 1);
  EXPECT_TRUE(c.initialCameraFollowing && c.primaryWeaponPageCameraFollowing && c.secondWeaponPageCameraFollowing);
  EXPECT_TRUE(c.lightVibrate && c.mediumVibrate && c.heavyVibrate);
}

// Each level row of a weapon holds one base value per attribute slot; slot
// types are distinct and cover what the weapon's kind reads.
template <typename Weapon>
void ExpectWeaponConsistent(const Weapon& w, const std::set<AttributeType>& needed) {
  // Table and key open the messages, because this function runs for many rows and a bare failure
  // would not tell which one is wrong.
  const std::string where = std::string(Weapon::kTableName) + " " + w.key;
  ExpectAllNamed(w.attributeSetList, where + " attributeSet");
  ExpectAllNamed(w.levelList, where + " level");
  // A fatal assertion leaves this function but not the test that called it: the remaining weapons
  // are still checked.
  ASSERT_FALSE(w.levelList.empty()) << where;
  EXPECT_TRUE(w.name && w.description && w.quality && w.unlockDescription) << where;
  EXPECT_GE(w.unlockLevel, 1) << where;
  EXPECT_GE(w.getGemPrice, 0) << where;
  EXPECT_GE(w.getAdsTimes, 0) << where;

  std::set<AttributeType> types;
  for (const auto& slot : w.attributeSetList)
    if (slot) {
      // insert() reports false in second when the type was already there, which is how a second
      // slot of one type shows.
      EXPECT_TRUE(types.insert(slot->type).second) << where << ": two slots of one type";
    }
  // Checks that the needed types are present and no more; a weapon may have slots of further
  // types.
  for (AttributeType type : needed) EXPECT_TRUE(types.contains(type)) << where << " lacks " << EnumName(type);

  // Rows are read by place so that the level number can be compared with the index. Empty
  // references were reported above and are skipped here.
  for (size_t i = 0; i < w.levelList.size(); ++i) {
    if (!w.levelList[i]) continue;
    const WeaponLevelTemplate& row = *w.levelList[i];
    // The base values are one text column, matched with the slots by position: a weapon with five
    // slots needs five values in each of its level rows.
    const auto values = TableText::ListItems(row.attributeSetValues);
    EXPECT_EQ(values.size(), w.attributeSetList.size()) << row.key;
    for (std::string_view value : values) EXPECT_TRUE(TableValue::ParseFloat(value)) << row.key << " '" << value << "'";
    // Ties the number to the place: index 0 must hold level 1, index 1 level 2. A gap, a repeat or
    // a wrong order in the list fails here.
    EXPECT_EQ(row.level, static_cast<int32_t>(i + 1)) << row.key;
    // Equality is allowed, so a row may name its own level but none below it.
    EXPECT_GE(row.breakLevel, row.level) << row.key;
    // Both ends belong to the range, so 0 and 10 pass.
    EXPECT_TRUE(row.star >= 0 && row.star <= 10) << row.key;
  }
}

// The needed types differ by kind. Secondary weapons ask for those of the primary ones and
// atk_distance; skills do without the distance but add duration and the two energy types. A type
// that the code starts to read for one kind belongs in that kind's set here.
TEST_F(GameDataTest, EveryWeaponsLevelsFitItsAttributeSlots) {
  using A = AttributeType;
  for (const auto& w : config->shopPrimaryWeaponList) {
    ExpectWeaponConsistent(*w, {A::atk, A::atk_hz, A::damage_range, A::upgrade_discount});
    EXPECT_TRUE(w->weaponProperty) << w->key;
    EXPECT_NE(w->type, PrimaryWeaponType::None) << w->key;
  }
  for (const auto& w : config->shopSecondaryWeaponList) {
    ExpectWeaponConsistent(*w, {A::atk, A::atk_distance, A::atk_hz, A::damage_range, A::upgrade_discount});
    EXPECT_NE(w->type, SecondaryWeaponType::None) << w->key;
  }
  for (const auto& w : config->shopSkillWeaponList) {
    ExpectWeaponConsistent(*w, {A::atk, A::atk_hz, A::damage_range, A::duration, A::energy_get, A::energy_recover,
                                A::upgrade_discount});
    EXPECT_NE(w->type, SkillType::None) << w->key;
    EXPECT_NE(w->sightType, SightType::None) << w->key;
  }
}

// A weapon handed out by a level or a sign-in day must also be in the shop list of its kind. The
// shop keys are gathered once, then the references are looked up in them.
TEST_F(GameDataTest, WeaponsGivenByLevelsAndSignInAreSold) {
  const auto primary = KeySet(config->shopPrimaryWeaponList);
  const auto secondary = KeySet(config->shopSecondaryWeaponList);
  const auto skill = KeySet(config->shopSkillWeaponList);
  // The list parameter is generic because the three kinds have different row types, while the shop
  // side is already reduced to key strings. Empty references are reported first and then passed
  // over, so that the key is read from real rows.
  auto expectSold = [&](const auto& list, const std::set<std::string>& shop, const std::string& where) {
    ExpectAllNamed(list, where);
    for (const auto& row : list)
      if (row) {
        EXPECT_TRUE(shop.contains(row->key)) << where << " names " << row->key;
      }
  };
  // Pointers let one loop run over both lists without copying them. Normal levels and those of the
  // ring must satisfy the same rules.
  for (const auto* levels : {&config->levelList, &config->loopLevelList})
    for (const auto& level : *levels) {
      expectSold(level->resultRecommendedPrimaryWeaponList, primary, "level " + level->key);
      expectSold(level->resultRecommendedSecondaryWeaponList, secondary, "level " + level->key);
      expectSold(level->resultRecommendedSkillList, skill, "level " + level->key);
      EXPECT_NE(level->levelType, LevelType::None) << level->key;
      EXPECT_NE(level->recommendType, RecommendType::None) << level->key;
      // The progress is a fraction with both ends allowed: 0 and 1 pass, while 50 written for a
      // half fails.
      EXPECT_TRUE(level->resultRecommendedProgress >= 0 && level->resultRecommendedProgress <= 1) << level->key;
      EXPECT_FALSE(level->mapResPath.empty()) << level->key;
    }
  for (const auto& day : config->signinList) {
    expectSold(day->primaryWeaponList, primary, "sign-in day " + day->key);
    expectSold(day->secondaryWeaponList, secondary, "sign-in day " + day->key);
    expectSold(day->skillList, skill, "sign-in day " + day->key);
  }
}

TEST_F(GameDataTest, TalentsHaveLevelsAndAModifier) {
  for (const auto& talent : config->talentList) {
    ExpectAllNamed(talent->levelList, "talent " + talent->key);
    EXPECT_FALSE(talent->levelList.empty()) << talent->key;
    // Fatal because the next check reads through the reference. It ends the whole test, so talents
    // after a bad one are not looked at in that run.
    ASSERT_TRUE(talent->attributeUnit) << talent->key;
    EXPECT_NE(talent->attributeUnit->algorithm, AlgorithmType::None) << talent->key;
    EXPECT_TRUE(talent->name && talent->description) << talent->key;
  }
}

// Covers rows that are fetched by key or by walking a whole table rather than through the root
// row's lists, which the other tests follow.
TEST_F(GameDataTest, RowsLookedUpByKeyExist) {
  EXPECT_TRUE(ObstacleTemplate::Tem("1001"));
  EXPECT_TRUE(SceneRewardTemplate::Tem("1001"));
  EXPECT_TRUE(SceneRewardTemplate::Tem("2001"));
  std::set<SplatRewardType> kinds;
  for (const auto& reward : SceneRewardTemplate::Dic()) kinds.insert(reward->type);
  // Several rewards of one type count once. The number of different types must equal the numeric
  // value of Quantity, so a type added before it without a row makes this fail.
  EXPECT_EQ(kinds.size(), static_cast<size_t>(SplatRewardType::Quantity));
  for (const auto& monster : MonsterTemplate::Dic()) {
    EXPECT_NE(monster->type, MonsterType::None) << monster->key;
    // The column lists the keys of other monsters. Empty items are skipped, so a monster that
    // splits into nothing passes.
    for (std::string_view child : TableText::ListItems(monster->split))
      if (!child.empty()) {
        EXPECT_TRUE(MonsterTemplate::Tem(child)) << monster->key << " splits into " << child;
      }
  }
  for (const std::string& key : kMessageKeys) {
    const auto message = MessageTemplate::Tem(key);
    // Fatal, as the text is read through this reference right after.
    ASSERT_TRUE(message) << key;
    EXPECT_TRUE(message->text) << key;
  }
}

TEST_F(GameDataTest, EverySoundKeyNamesARow) {
  // Gathers the keys from code and tables into one set, so a sound used by many rows is looked up
  // once. An empty key in a table is taken as no sound and left out.
  std::set<std::string> keys(kCodeSoundKeys.begin(), kCodeSoundKeys.end());
  for (const auto& w : PrimaryWeaponTemplate::Dic())
    if (!w->fireSoundKey.empty()) keys.insert(w->fireSoundKey);
  for (const auto& s : SkillTemplate::Dic())
    if (!s->soundKey.empty()) keys.insert(s->soundKey);
  for (const auto& r : SceneRewardTemplate::Dic())
    if (!r->soundKey.empty()) keys.insert(r->soundKey);
  for (const std::string& key : keys) EXPECT_TRUE(SoundTemplate::Tem(key)) << key;
  // Walks the sound table itself, so rows that no key above names are checked too. The path must
  // start with "Audio/" and also load as a clip; the prefix alone would let a misspelt file name
  // through.
  for (const auto& sound : SoundTemplate::Dic()) {
    EXPECT_TRUE(sound->ClipPath.starts_with("Audio/")) << sound->key;
    EXPECT_TRUE(engine::Resources::Load<engine::AudioClip>(sound->ClipPath)) << sound->key;
    EXPECT_GT(sound->volume, 0) << sound->key;
  }
}

TEST_F(GameDataTest, EveryTextKeyExistsInAllThreeLanguagesWithTheSamePlaceholders) {
  // Keys the data names, resolved in the default language.
  std::set<std::string> named(kCodeTextKeys.begin(), kCodeTextKeys.end());
  // Copies the key strings rather than keeping references to rows, because the text table is
  // replaced further down while these keys are still needed.
  auto addAll = [&](const auto& list) {
    ExpectAllNamed(list, "text reference");
    for (const auto& row : list)
      if (row) named.insert(row->key);
  };
  for (const auto& w : PrimaryWeaponTemplate::Dic()) {
    addAll(w->nameList), addAll(w->descriptionList), addAll(w->unlockDescriptionList);
  }
  for (const auto& w : SecondaryWeaponTemplate::Dic()) {
    addAll(w->nameList), addAll(w->descriptionList), addAll(w->unlockDescriptionList);
  }
  for (const auto& w : SkillTemplate::Dic()) {
    addAll(w->nameList), addAll(w->descriptionList), addAll(w->unlockDescriptionList);
  }
  for (const auto& t : TalentTemplate::Dic()) addAll(t->nameList), addAll(t->descriptionList);
  for (const auto& q : QualityTemplate::Dic()) addAll(q->descriptionList);
  for (const auto& p : WeaponPropertyTemplate::Dic()) addAll(p->descriptionList);
  for (const auto& u : AttributeUnitTemplate::Dic()) addAll(u->descriptionList);
  for (const auto& m : MessageTemplate::Dic()) addAll(m->textList);
  // Keys the layouts name: objects whose texts are filled when their screen is made.
  for (const std::string& path : engine::Resources::List<engine::Template>()) {
    // Loading the template gives its nodes without making objects of them.
    const auto parsed = engine::Resources::Load<engine::Template>(path);
    ASSERT_TRUE(parsed) << path;
    // A node named "@1004" adds that key; nodes whose names start otherwise carry no text key and
    // are passed over.
    for (const engine::TemplateNode& node : parsed->nodes())
      if (node.name.starts_with('@')) named.insert(node.name);
  }

  // Asset name, then text key, then text. One table type serves all the languages in turn, so the
  // texts are copied out before the next one replaces them.
  std::map<std::string, std::map<std::string, std::string>> languages;
  for (const std::string& asset : kStringAssets) {
    // Gives the table another language's text; the Dic() call that follows then reads those rows.
    // The keys named by the data had to be collected before this loop.
    StringTemplate::SetSerializeCsv(ConfigManager::GetConfigText(asset));
    for (const auto& row : StringTemplate::Dic()) languages[asset][row->key] = row->text;
  }
  // Read after the loop, so that it covers the parsing of all the languages.
  EXPECT_EQ(Warnings(*log_), "");

  // The reference stays valid during the lookups below, since a std::map doesn't move its entries.
  const auto& base = languages["StringTemplate"];
  // The whole key has to match: "@1004" passes, "@10a" and "1004" don't.
  static const std::regex keyForm("@[0-9]+");
  for (const auto& [key, text] : base) {
    EXPECT_TRUE(std::regex_match(key, keyForm)) << key;
    EXPECT_FALSE(text.empty()) << key;
  }
  // Checked in one direction: a text that nothing names is allowed, a named key without a text is
  // not.
  for (const std::string& key : named) EXPECT_TRUE(base.contains(key)) << key;
  for (const std::string& asset : kStringAssets) {
    const auto& other = languages[asset];
    // Equal sizes together with the lookup of each base key prove that both languages have the
    // same keys. Without the size check, a surplus key in a translation would go unnoticed.
    ASSERT_EQ(other.size(), base.size()) << asset;
    for (const auto& [key, text] : base) {
      const auto found = other.find(key);
      // Stops before the iterator is used; reading through end() would be undefined.
      ASSERT_NE(found, other.end()) << asset << " lacks " << key;
      EXPECT_EQ(Placeholders(found->second), Placeholders(text)) << asset << " " << key;
      EXPECT_FALSE(found->second.empty()) << asset << " " << key;
    }
  }
}

}  // namespace
