/*
 * Feeds small texts to the row types and checks how they are cut into records, parsed, looked up
 * and linked. Fields are separated by %^% and records by %-% with a line feed. Setting a text does
 * not need the other tables, but the first lookup parses it and the tables it refers to, so all
 * fixture texts have to be set before any lookup. Tem finds one row by its whole key, Lis finds
 * rows by leading key parts in text order, and Dic holds all rows. ConfigManager::Reset drops the
 * fixtures and brings back the texts of the assets.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/ConfigManager.h"
#include "data/tables/CameraFollowingTemplate.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/MessageTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/TalentLevelTemplate.h"
#include "support/EngineTest.h"

namespace {

using engine::LogLevel;

template <typename Row>
std::vector<std::string> KeysOf(const std::vector<RowRef<Row>>& rows) {
  std::vector<std::string> keys;
  for (const auto& row : rows) keys.push_back(row ? row->key : "<none>");
  return keys;
}

// Tables given fixture texts. The assets are handed out first, so that the
// first lookup does not replace the fixtures with them.
class TableTest : public testsupport::EngineTest {
 protected:
  // The base set-up has to run first: ConfigManager gives an empty text while no engine runs.
  void SetUp() override {
    EngineTest::SetUp();
    ConfigManager::Initialize();
  }
};

// A prefix is compared part by part, not letter by letter: "10" begins with the character 1 but is
// not under the part "1".
TEST_F(TableTest, PrefixLookupMatchesWholeKeyParts) {
  TalentLevelTemplate::SetSerializeCsv("1%^%0.5%-%\n1:2%^%1%-%\n10%^%2%-%\n1:2:3%^%3%-%\n2:1%^%4");
  // The row whose key is the prefix itself belongs to the result, and the argument may be a number
  // or a text.
  EXPECT_EQ(KeysOf(TalentLevelTemplate::Lis(1)), (std::vector<std::string>{"1", "1:2", "1:2:3"}));
  EXPECT_EQ(KeysOf(TalentLevelTemplate::Lis("1", 2)), (std::vector<std::string>{"1:2", "1:2:3"}));
  // Without arguments all rows come back in the order of the text, not sorted: "10" stands before
  // "1:2:3".
  EXPECT_EQ(KeysOf(TalentLevelTemplate::Lis()), (std::vector<std::string>{"1", "1:2", "10", "1:2:3", "2:1"}));
  EXPECT_TRUE(TalentLevelTemplate::Lis(3).empty());
  EXPECT_EQ(TalentLevelTemplate::Dic().size(), 5u);
}

// Separate parts and a key already joined find rows alike, so "a" with "b" matches the stored
// "a:b". Letter case counts, and neither a leading part nor a colon left at the end finds
// anything.
TEST_F(TableTest, ExactLookupJoinsKeysWithColons) {
  TalentLevelTemplate::SetSerializeCsv("a:b%^%1%-%\nnotify:nextday%^%2%-%\n7%^%3%-%\nA%^%4");
  ASSERT_TRUE(TalentLevelTemplate::Tem("a", "b"));
  EXPECT_EQ(TalentLevelTemplate::Tem("a", "b")->attributeValue, 1);
  EXPECT_EQ(TalentLevelTemplate::Tem("notify:nextday")->attributeValue, 2);
  EXPECT_EQ(TalentLevelTemplate::Tem(7)->attributeValue, 3);
  EXPECT_EQ(TalentLevelTemplate::Tem(std::string("A"))->attributeValue, 4);
  EXPECT_FALSE(TalentLevelTemplate::Tem("a"));
  EXPECT_FALSE(TalentLevelTemplate::Tem("a:"));
}

TEST_F(TableTest, ReferencesKeepTheirPlacesAndReportUnknownKeys) {
  // The strings have to be in place before the first message lookup, because parsing the messages
  // resolves their references at once.
  StringTemplate::SetSerializeCsv("@1%^%one%-%\n@2%^%two");
  MessageTemplate::SetSerializeCsv(
      "pair%^%@1,,@2%-%\nempty%^%%-%\nfirstMissing%^%@9,@1%-%\nblank%^%@1, @2%-%\nends%^%,@2,");

  auto pair = MessageTemplate::Tem("pair");
  // The empty piece between the two commas takes no place, whereas an unknown key does, as the
  // next cases show.
  EXPECT_EQ(KeysOf(pair->textList), (std::vector<std::string>{"@1", "@2"}));
  EXPECT_EQ(pair->text->text, "one");

  auto empty = MessageTemplate::Tem("empty");
  EXPECT_TRUE(empty->textList.empty());
  EXPECT_FALSE(empty->text);

  // The single text follows the first place of the list, not the first reference that resolves:
  // with "@9" unknown it stays empty although "@1" exists.
  auto firstMissing = MessageTemplate::Tem("firstMissing");
  EXPECT_EQ(KeysOf(firstMissing->textList), (std::vector<std::string>{"<none>", "@1"}));
  EXPECT_FALSE(firstMissing->text);
  EXPECT_TRUE(log_->Contains(LogLevel::Warning,
                             "MessageTemplate row 'firstMissing' column text: no StringTemplate row '@9'"));

  // Pieces are not trimmed: a blank after a comma is part of the next key.
  EXPECT_EQ(KeysOf(MessageTemplate::Tem("blank")->textList), (std::vector<std::string>{"@1", "<none>"}));
  EXPECT_EQ(KeysOf(MessageTemplate::Tem("ends")->textList), (std::vector<std::string>{"@2"}));
  // One for "@9" and one for " @2" with its blank. Empty pieces and the empty field are not
  // reported.
  EXPECT_EQ(log_->Count(LogLevel::Warning), 2);
}

TEST_F(TableTest, MalformedRecordsAreSkippedAndTheRestIsKept) {
  // Records are numbered from 1, skipped ones included: 2 is too short, 3 repeats a key, 4 has a
  // bad vector, 6 is empty. Record 5 has a field too many and stays.
  CameraFollowingTemplate::SetSerializeCsv(
      "1%^%player%^%0,3,-8%^%14%^%0%-%\n"
      "short%^%player%^%0,3,-8%-%\n"
      "1%^%follower%^%0,1,-2%^%5%^%180%-%\n"
      "badVector%^%player%^%0,x,-8%^%14%^%0%-%\n"
      "2%^%follower%^%0,1,-2%^%5%^%180%^%extra%-%\n"
      "%-%\n"
      "3%^%Player%^%1,1,1%^%1%^%1%-%\n");
  EXPECT_EQ(KeysOf(CameraFollowingTemplate::Lis()), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(CameraFollowingTemplate::Tem(1)->targetType, FollowingTargetType::player);  // the first of the two
  EXPECT_EQ(CameraFollowingTemplate::Tem(2)->baseYawY, 180);
  // A name with the wrong letter case costs only its own value. The row is kept, unlike the one
  // whose vector does not parse.
  EXPECT_EQ(CameraFollowingTemplate::Tem(3)->targetType, FollowingTargetType::None);
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "CameraFollowingTemplate record 2: 3 fields where 5 are needed"));
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "CameraFollowingTemplate record 3: the key '1' is taken"));
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "column following: '0,x,-8'"));
  // An empty record still counts as having one field, an empty one.
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "CameraFollowingTemplate record 6: 1 fields"));
  // The trailing separator leaves an empty last record.
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "CameraFollowingTemplate record 8: 1 fields"));
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

// A separator inside a line is plain text, so "%-%still" stays in the field. The carriage return
// before the second separator lands in the extra field of "@2" and is dropped with it.
TEST_F(TableTest, RecordsEndOnlyAtTheSeparatorFollowedByALineFeed) {
  StringTemplate::SetSerializeCsv("@1%^%line one\nline two%-%still one%-%\n@2%^%a%^%b\r%-%\n@3%^%");
  EXPECT_EQ(StringTemplate::Tem("@1")->text, "line one\nline two%-%still one");
  EXPECT_EQ(StringTemplate::Tem("@2")->text, "a");  // extra fields are ignored
  // The field separator at the end leaves an empty second field, which is enough for a valid row.
  EXPECT_EQ(StringTemplate::Tem("@3")->text, "");
  EXPECT_EQ(StringTemplate::Dic().size(), 3u);
}

// The one-pass cut gives exactly the records of the text, each split into
// fields, also where separators overlap, and wherever they fall in the
// eight-byte words the text is searched in.
TEST(TableText, CuttingRecordsGivesTheFieldsOfEachRecord) {
  std::vector<std::string> texts = {"", "a", "a%^%b", "a%-%\nb", "a%^%-%\nb", "%^%%^%", "x%^%^%y", "a%-%\n",
                                    "%-%\n%-%\n", "a%^%b%-%\nc%^%d", "a%-%b%^%c", "%^%-%\n%^%", "a%%^%%-%\n", "%^%-%\n",
                                    "%-%-%\n", "%^%^%-%\n", "%", "%^", "%-%", "a\r\n%-%\r\n", "%%%%%%%%%^%%%%%%%%%-%\n%%"};
  // Leads of 0 to 16 characters move the first separator through every offset of an eight-byte
  // word, and over the edge into the next words.
  for (size_t lead = 0; lead < 17; ++lead)
    for (const char* tail : {"%^%1234567%-%\nlong field%^%", "%-%\n%^%%^%%", "%-%"})
      texts.push_back(std::string(lead, 'x') + tail);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    // The plain way, splitting into records first and each record into fields after, serves as the
    // reference for the one-pass cut.
    std::vector<std::vector<std::string_view>> expected;
    for (std::string_view record : TableText::Records(text)) expected.push_back(TableText::Fields(record));
    std::vector<std::vector<std::string_view>> cut;
    std::string_view rest = text;
    std::vector<std::string_view> fields;
    // CutRecord moves rest past the record it took and tells whether another follows. The body
    // runs at least once, so even an empty text gives one record, and the fields are copied out
    // before the next call refills them.
    for (bool more = true; more;) {
      more = TableText::CutRecord(rest, fields);
      cut.push_back(fields);
    }
    EXPECT_EQ(cut, expected);
  }
}

// CRLF line ends and a line end after the last record are the format's own
// rules (they join records, or end up in the last field), so the rows stay
// as the rules make them; the loader says so once, naming the table.
TEST_F(TableTest, LineEndsThatLoseRecordsAreReportedOncePerTable) {
  struct Case {
    std::string text;
    size_t rows;
    const char* warning;  // none: no warning about line ends
  };
  // In the first text no separator is directly followed by a line feed, so all three lines form
  // one record: "@1" with extra fields, hence a single row.
  const std::vector<Case> cases{
      {"@1%^%one%-%\r\n@2%^%two%-%\r\n@3%^%three", 1, "StringTemplate: a record holds a carriage return"},
      {"@1%^%one%-%\n@2%^%two\n", 2, "StringTemplate: the text ends in a line end"},
      {"@1%^%one%-%\n@2%^%two", 2, nullptr},
      {"@1%^%one%-%\n", 1, nullptr},  // an empty last record, reported as such
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_->Clear();
    StringTemplate::SetSerializeCsv(c.text);
    EXPECT_EQ(StringTemplate::Dic().size(), c.rows);
    // A further lookup after Dic has parsed the table, to show that the warning is not repeated.
    StringTemplate::Tem("@1");
    // Counted by wording and not by level, since the empty last record of the fourth case brings a
    // warning of its own.
    int lineEndWarnings = 0;
    for (const auto& line : log_->lines())
      if (line.text.find("line end") != std::string::npos || line.text.find("carriage return") != std::string::npos)
        ++lineEndWarnings;
    EXPECT_EQ(lineEndWarnings, c.warning ? 1 : 0);
    if (c.warning) {
      EXPECT_TRUE(log_->Contains(LogLevel::Warning, c.warning));
    }
  }
  // The rules themselves hold: the line end is part of the last field.
  StringTemplate::SetSerializeCsv("@1%^%one%-%\n@2%^%two\n");
  EXPECT_EQ(StringTemplate::Tem("@2")->text, "two\n");
}

TEST_F(TableTest, EachTableParsesOnceUntilTheLoaderResets) {
  StringTemplate::SetSerializeCsv("@1%^%one");
  MessageTemplate::SetSerializeCsv("m%^%@1");
  // The message is looked up before the string on purpose, so that its parse is the one that
  // brings in the strings.
  const auto message = MessageTemplate::Tem("m");
  const auto text = StringTemplate::Tem("@1");
  EXPECT_EQ(message->text, text);  // the parse of the messages parsed the strings
  EXPECT_EQ(MessageTemplate::Tem("m"), message);
  EXPECT_EQ(StringTemplate::Tem("@1"), text);

  ConfigManager::Reset();  // the assets' texts again
  EXPECT_FALSE(MessageTemplate::Tem("m"));
  // The reference held here keeps the old row and the string it points to alive, although the
  // tables no longer contain them.
  EXPECT_EQ(message->text->text, "one");  // rows parsed before stay valid
}

TEST_F(TableTest, TheFirstLookupHandsOutTheAssetsAndParsesWhatIsReferenced) {
  // Undoes the hand-out done in SetUp, so that the lookup below has to do it again by itself.
  ConfigManager::Reset();
  const auto main = MainTemplate::Lis();
  ASSERT_FALSE(main.empty());
  const auto first = main.front();
  ASSERT_FALSE(first->levelList.empty());
  // A row reached through a reference is the one its own table gives for that key. Only the tables
  // reached from the main one are parsed here, and they have to be free of warnings.
  EXPECT_EQ(LevelTemplate::Tem(first->levelList.front()->key), first->levelList.front());
  EXPECT_EQ(log_->Count(LogLevel::Warning), 0);
}

// Neither a missing asset nor an empty text stops the program: the first gives an empty text and
// an error in the log, the second a table in which lookups find nothing.
TEST_F(TableTest, AMissingAssetGivesAnEmptyTable) {
  EXPECT_EQ(ConfigManager::GetConfigText("NoSuchTable"), "");
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'NoSuchTable'"));
  MonsterTemplate::SetSerializeCsv("");
  EXPECT_TRUE(MonsterTemplate::Dic().empty());
  EXPECT_FALSE(MonsterTemplate::Tem("1001"));
}

// The name is chosen from the language alone, so no engine is needed. The three Chinese settings
// share one table, and a language without its own, or an empty one, gets the default.
TEST(ConfigManager, ChoosesTheStringTableByLanguage) {
  struct Case {
    std::string_view language;
    std::string_view asset;
  };
  for (const Case& c : {Case{"ChineseSimplified", "StringTemplate_Chinese"},
                        Case{"ChineseTraditional", "StringTemplate_Chinese"},
                        Case{"Chinese", "StringTemplate_Chinese"}, Case{"Japanese", "StringTemplate_Japanese"},
                        Case{"Korean", "StringTemplate"}, Case{"English", "StringTemplate"},
                        Case{"", "StringTemplate"}})
    EXPECT_EQ(ConfigManager::StringTemplateName(c.language), c.asset) << c.language;
}

// Stands outside the fixture so that no engine is running. The read then gives an empty text and a
// warning, not the error of a missing asset.
TEST(ConfigManager, ReadsNoTableWithoutAnEngine) {
  engine::Log::SetEchoToStderr(false);
  engine::LogCapture log;
  EXPECT_EQ(ConfigManager::GetConfigText("MainTemplate"), "");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no engine runs"));
}

}  // namespace
