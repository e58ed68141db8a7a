// The store as something else may leave it: every key the game reads,
// written at a hostile value into a played data folder, is read in its sense
// (one warning naming each key whose value was outside it) and every level
// is still won. The keys are those a played run asked the store for, so a
// key added later is in the test.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/StoredNumbers.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace {

namespace fs = std::filesystem;
using apptest::SpawnedProgram;
using Keys = std::map<std::string, engine::StoredNumbers::Read, std::less<>>;

constexpr int kLevels = 2;

// One hostile value: the kind stored with it (0: the key's own) and its SQL literal.
struct Hostile {
  const char* name;
  int kind;
  const char* literal;
};

void PrintTo(const Hostile& h, std::ostream* out) { *out << h.name; }

// Runs the game in this process, as the program does, playing kLevels levels.
DesktopExit Play(const fs::path& data, std::string& out) {
  DesktopOptions options;
  options.data = data;
  options.play = true;
  options.levels = kLevels;
  options.fps = 10;
  options.seconds = 24 * 3600;
  std::FILE* stdoutFile = std::tmpfile();
  std::FILE* stderrFile = std::tmpfile();
  const DesktopExit exit = DesktopRun(std::move(options), stdoutFile, stderrFile).Run();
  std::fflush(stdoutFile);
  std::rewind(stdoutFile);
  out.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, stdoutFile)) > 0;) out.append(buffer, n);
  std::fclose(stdoutFile);
  std::fclose(stderrFile);
  return exit;
}

int KindOf(const Hostile& hostile, const engine::StoredNumbers::Read& read) {
  return hostile.kind != 0 ? hostile.kind : read.kind == "float" ? 2 : 1;
}

// Runs the statement once for each key, the key bound to its one parameter;
// gives the keys for which it gave a row.
std::set<std::string> ForEachKey(const fs::path& store, const Keys& keys, const Hostile& hostile, const char* format) {
  std::set<std::string> rows;
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  for (const auto& [key, read] : keys) {
    const std::string sql = fmt::format(fmt::runtime(format), KindOf(hostile, read), hostile.literal);
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    const int step = sqlite3_step(statement);
    EXPECT_TRUE(step == SQLITE_DONE || step == SQLITE_ROW) << sqlite3_errmsg(db);
    if (step == SQLITE_ROW) rows.insert(key);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return rows;
}

// Writes every key at the hostile value, in place of what the run left.
void WriteHostile(const fs::path& store, const Keys& keys, const Hostile& hostile) {
  ForEachKey(store, keys, hostile, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?, {}, {})");
}

// The keys that still hold the hostile value: the run did not write them.
std::set<std::string> StillHostile(const fs::path& store, const Keys& keys, const Hostile& hostile) {
  return ForEachKey(store, keys, hostile, "SELECT 1 FROM prefs WHERE key = ? AND kind = {} AND value IS {}");
}

// Whether the value lies outside the key's sense: all but a 32-bit integer
// of the key's own kind within its range.
bool Outside(const Hostile& hostile, const engine::StoredNumbers::Read& read) {
  if (hostile.kind != 0) return true;
  const std::string literal = hostile.literal;
  if (!std::regex_match(literal, std::regex("-?[0-9]+")) || literal.size() > 11) return true;
  const long long value = std::stoll(literal);
  if (value < INT32_MIN || value > INT32_MAX) return true;
  return static_cast<double>(value) < read.least || static_cast<double>(value) > read.most;
}

int WarningsNaming(const engine::LogCapture& log, const std::string& key) {
  int count = 0;
  for (const engine::LogLine& line : log.lines())
    if (line.level == engine::LogLevel::Warning && line.text.find("preferences: \"" + key + "\" ") != std::string::npos)
      ++count;
  return count;
}

class HostileStorePlay : public ::testing::TestWithParam<Hostile> {
 protected:
  void SetUp() override { engine::Log::SetEchoToStderr(false); }
  TempFolder folder_;
};

TEST_P(HostileStorePlay, EveryKeyReadsInItsSenseWithOneWarningAndEveryLevelIsWon) {
  const Hostile& hostile = GetParam();
  const fs::path data = folder_.path() / "data";
  std::string out;
  ASSERT_EQ(Play(data, out), DesktopExit::Ok) << out;
  const Keys played = engine::StoredNumbers::keysRead();
  for (const char* key : {"coin", "gem", "levelIndex", "sensitivity", "__signin__times__"})
    ASSERT_TRUE(played.contains(key)) << key << " is among the keys read";

  WriteHostile(data / "prefs.sqlite", played, hostile);
  engine::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Play(data, out), DesktopExit::Ok) << out;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(4));
  const std::regex won("level [0-9]+ left: won");
  EXPECT_EQ(std::distance(std::sregex_iterator(out.begin(), out.end(), won), std::sregex_iterator()), kLevels) << out;
  // A balance as it changes ("coins -40 = 160") or as a level starts.
  EXPECT_FALSE(std::regex_search(out, std::regex("= -[0-9]|: map .*(coins|gems) -[0-9]"))) << out;

  const Keys& read = engine::StoredNumbers::keysRead();
  const std::set<std::string> unwritten = StillHostile(data / "prefs.sqlite", played, hostile);
  for (const auto& [key, sense] : played) {
    SCOPED_TRACE(key);
    // A key named by what the run reached (a level's tries) may not be read again.
    if (!read.contains(key)) continue;
    // One the run wrote may have been written before it was read (a day's count of an ad, set as the day begins).
    if (unwritten.contains(key))
      EXPECT_EQ(WarningsNaming(log, key), Outside(hostile, sense) ? 1 : 0);
    else
      EXPECT_LE(WarningsNaming(log, key), Outside(hostile, sense) ? 1 : 0);
  }
  EXPECT_GT(unwritten.size(), played.size() / 2) << "most keys are only read";
}

INSTANTIATE_TEST_SUITE_P(
    Values, HostileStorePlay,
    ::testing::Values(Hostile{"NullOfTheIntKind", 1, "NULL"}, Hostile{"NullOfTheFloatKind", 2, "NULL"},
                      Hostile{"NullOfTheTextKind", 3, "NULL"}, Hostile{"Infinity", 0, "9e999"},
                      Hostile{"MinusInfinity", 0, "-9e999"}, Hostile{"Huge", 0, "1e308"},
                      Hostile{"MinusOne", 0, "-1"}, Hostile{"Int32Max", 0, "2147483647"},
                      Hostile{"Int64Max", 0, "9223372036854775807"}, Hostile{"Text", 3, "'12'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The store a killed run could leave: a float NaN, which SQLite keeps as
// NULL, in the sensitivity, with the level reached: the next launch plays
// on with the default sensitivity and says so once.
TEST(StoredValuesPlay, ASensitivityStoredAsNoNumberPlaysOnWithItsDefault) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                         "INSERT INTO prefs VALUES('levelIndex',1,1); INSERT INTO prefs VALUES('sensitivity',2,NULL);",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  SpawnedProgram program({"--play", "--levels", "2", "--data", data.string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 0) << program.errors();
  EXPECT_NE(program.output().find("level 2 left: won"), std::string::npos) << program.output();
  EXPECT_NE(program.output().find("level 3 left: won"), std::string::npos) << program.output();
  const std::string warning = "preferences: \"sensitivity\" holds no finite number; its default is used";
  ASSERT_NE(program.errors().find(warning), std::string::npos) << program.errors();
  EXPECT_EQ(program.errors().find(warning, program.errors().find(warning) + 1), std::string::npos) << "said once";
}

}  // namespace
