// The desktop edition's command line and run: truthful exit statuses with
// their reasons, the summary, the quit path and the paced run.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "data/GameManager.h"
#include "data/TableText.h"
#include "engine/assets/Template.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/PrefsStore.h"
#include "promo/MoreGameRules.h"
#include "support/LoopbackServer.h"
#include "support/PromoService.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

// A stream the program writes to, read back as text.
class Captured {
 public:
  Captured() : file_(std::tmpfile()) {}
  ~Captured() { std::fclose(file_); }
  std::FILE* get() const { return file_; }
  std::string text() const {
    std::fflush(file_);
    std::rewind(file_);
    std::string all;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) all.append(buffer, n);
    return all;
  }

 private:
  std::FILE* file_;
};

struct Parsed {
  std::optional<DesktopExit> exit;
  DesktopOptions options;
  std::string out, err;
};

Parsed Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "shooter");
  Captured out, err;
  Parsed parsed;
  parsed.exit = DesktopOptions::Parse(static_cast<int>(args.size()), args.data(), parsed.options, out.get(), err.get());
  parsed.out = out.text();
  parsed.err = err.text();
  return parsed;
}

TEST(DesktopOptions, WrongOptionsAreRefusedInWords) {
  struct Case {
    std::vector<const char*> args;
    const char* reason;
  };
  const std::vector<Case> cases{
      {{"--seconds", "inf"}, "--seconds must be a positive number of game seconds, not 'inf'"},
      {{"--seconds", "nan"}, "--seconds must be a positive number of game seconds"},
      {{"--seconds", "0"}, "--seconds must be a positive number of game seconds"},
      {{"--seconds", "-3"}, "--seconds must be a positive number of game seconds"},
      {{"--seconds", "1e999"}, "--seconds must be a positive number of game seconds"},
      {{"--seconds", "5s"}, "--seconds must be a positive number of game seconds"},
      {{"--fps", "0"}, "--fps must be a whole number of frames per second from 10 to 240, not '0'\n"},
      {{"--fps", "59.9"}, "--fps must be a whole number of frames per second from 10 to 240, not '59.9'\n"},
      {{"--fps", "99999999999"}, "--fps must be a whole number of frames per second from 10 to 240"},
      {{"--fps", "1"}, "from 10 to 240, not '1': at fewer frames a second the game's once-a-frame moves"},
      {{"--levels", "-1"}, "--levels must be a whole number of levels, 0 (one of each level row) or more, not '-1'"},
      {{"--levels", "2.5"}, "--levels must be a whole number of levels, 0 (one of each level row) or more, not '2.5'"},
      {{"--levels", "1e400"}, "--levels must be a whole number of levels"},
      {{"--seed", "-1"}, "--seed must be a whole number from 0 to 4294967295, not '-1'"},
      {{"--seed", "4294967296"}, "--seed must be a whole number from 0 to 4294967295, not '4294967296'"},
      {{"--seed", "7x"}, "--seed must be a whole number from 0 to 4294967295, not '7x'"},
      {{"--set", "remoteConfig.hots=https://x"},
       "unknown setting 'remoteConfig.hots'; known settings: desktop.appTag, desktop.channel, desktop.commitLog, "
       "desktop.killAtWrite, promo.apiKey, promo.host, remoteConfig.host"},
      {{"--set", "novalue"}, "--set takes key=value, not 'novalue'"},
      {{"--play", "--pictures", "/tmp/p", "--picture-size", "0x10"}, "--picture-size takes WIDTHxHEIGHT, each from 1 to"},
      {{"--play", "--pictures", "/tmp/p", "--picture-size", "640"}, "--picture-size takes WIDTHxHEIGHT"},
      {{"--play", "--pictures", "/tmp/p", "--picture-size", "99999x10"}, "--picture-size takes WIDTHxHEIGHT"},
      {{"--play", "--picture-size", "640x360"}, "--picture-size goes with --pictures"},
      {{"--bogus"}, "--bogus"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const Parsed parsed = Parse(c.args);
    EXPECT_EQ(parsed.exit, DesktopExit::Usage);
    EXPECT_NE(parsed.err.find(c.reason), std::string::npos) << parsed.err;
    // No bound in digits.
    EXPECT_FALSE(std::regex_search(parsed.err, std::regex(R"(1\.?79769|\d{20})"))) << parsed.err;
  }
}

TEST(DesktopOptions, HelpShowsDefaultsSettingsAndExitStatuses) {
  const Parsed help = Parse({"--help"});
  EXPECT_EQ(help.exit, DesktopExit::Ok);
  for (const char* part : {"--seconds SECONDS=5", "--fps FPS=60", "--realtime", "as fast as it can", "remoteConfig.host",
                           "docs/PLATFORM.md", "Exit status", "3  the start-up did not reach \"GameScene\"",
                           "5  the run ended, but its preferences or analytics, or the pictures, their page or the commit log",
                           "6  the run ended, but a check the scripted player makes of what the game paid failed",
                           "Of 4, 6 and 5, a run given more than one ends with the first of them in that order",
                           "129, 130, 131, 143  stopped by SIGHUP, SIGINT, SIGQUIT or SIGTERM",
                           "--levels LEVELS", "--seed SEED=1", "0 to 4294967295", "--picture-size WIDTHxHEIGHT",
                           "--set KEY=VALUE"})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;
  // Every option names what it takes.
  EXPECT_EQ(help.out.find(" TEXT"), std::string::npos) << help.out;
  EXPECT_EQ(help.out.find(" UINT"), std::string::npos) << help.out;

  const Parsed good = Parse({"--seconds", "2.5", "--fps", "30", "--realtime", "--set", "desktop.appTag=zo_us"});
  EXPECT_FALSE(good.exit);
  EXPECT_EQ(good.options.seconds, 2.5);
  EXPECT_EQ(good.options.fps, 30);
  EXPECT_TRUE(good.options.realtime);
  EXPECT_EQ(good.options.overrides, std::vector<std::string>{"desktop.appTag=zo_us"});
  for (const auto& [text, seed] : {std::pair{"0", 0u}, std::pair{"4294967295", 4294967295u}})
    EXPECT_EQ(Parse({"--seed", text}).options.seed, seed) << text;
}

TEST(DesktopOptions, APlayedRunWithoutADataFolderPlaysAsANewPlayerInAFolderOfItsOwn) {
  const Parsed played = Parse({"--play"});
  EXPECT_FALSE(played.exit);
  EXPECT_TRUE(played.options.freshData);
  EXPECT_EQ(played.options.data, DesktopOptions::DefaultPlayFolder().value());
  EXPECT_NE(played.options.data, DesktopOptions::DefaultDataFolder().value()) << "the game's own progress is left alone";

  for (const std::vector<const char*>& args : {std::vector<const char*>{"--play", "--data", "/tmp/mine"},
                                               std::vector<const char*>{"--data", "/tmp/mine"}}) {
    const Parsed chosen = Parse(args);
    EXPECT_FALSE(chosen.options.freshData);
    EXPECT_EQ(chosen.options.data, "/tmp/mine") << "a folder given is used as it is";
  }
  EXPECT_EQ(Parse({}).options.data, DesktopOptions::DefaultDataFolder().value());
}

class DesktopRunTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Log::SetEchoToStderr(false); }
  DesktopOptions Options(double seconds = 5) const {
    DesktopOptions options;
    options.seconds = seconds;
    options.data = folder_.path() / "data";
    return options;
  }
  // A new player's play of the first levels from a resources folder of the test's.
  DesktopOptions FreshPlay(const fs::path& resources, double seconds, int levels, int fps) const {
    DesktopOptions options = Options(seconds);
    options.resources = resources;
    options.play = true;
    options.levels = levels;
    options.fps = fps;
    options.freshData = true;
    return options;
  }
  DesktopExit Run(DesktopOptions options) {
    Captured out, err;
    const DesktopExit exit = DesktopRun(std::move(options), out.get(), err.get()).Run();
    out_ = out.text();
    err_ = err.text();
    return exit;
  }
  std::vector<engine::Json> Analytics() const {
    std::vector<engine::Json> events;
    std::ifstream in(folder_.path() / "data" / "analytics.jsonl");
    for (std::string line; std::getline(in, line);) events.push_back(*engine::ParseJson(line));
    return events;
  }

  TempFolder folder_;
  std::string out_, err_;
};

TEST_F(DesktopRunTest, ARunThatReachesTheGameEndsThroughTheQuitPathWithASummary) {
  EXPECT_EQ(Run(Options()), DesktopExit::Ok);
  EXPECT_NE(out_.find("summary:\n  scene reached: GameScene at "), std::string::npos) << out_;
  EXPECT_NE(out_.find("game time: 5.000 s in 300 frames at 60 fps"), std::string::npos) << out_;
  EXPECT_NE(out_.find("home screen: level 1 (Maps/Level01), 200 coins, 50 gems; buttons: "), std::string::npos) << out_;
  EXPECT_NE(out_.find("analytics: " + (folder_.path() / "data" / "analytics.jsonl").string()), std::string::npos);
  EXPECT_EQ(err_, "");
  // The quit hooks ran: the play-time report of the quit is the last event.
  const std::vector<engine::Json> events = Analytics();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["event"], "Event_GameRunTime");
}

TEST_F(DesktopRunTest, UnusableFoldersEndTheRunBeforeItStarts) {
  std::ofstream(folder_.path() / "file") << "x";
  fs::create_directory(folder_.path() / "empty");
  struct Case {
    const char* what;
    fs::path data;
    fs::path resources;
    DesktopExit exit;
    std::string reason;
  };
  const std::vector<Case> cases{
      {"data is a file", folder_.path() / "file", {}, DesktopExit::Folders, "is a file, not a folder"},
      {"data under a file", folder_.path() / "file" / "data", {}, DesktopExit::Folders, "cannot be made"},
      {"no resources folder", folder_.path() / "data", folder_.path() / "none", DesktopExit::Folders,
       "the resources folder " + (folder_.path() / "none").string() + " does not exist"},
      {"no game data", folder_.path() / "data", folder_.path() / "empty", DesktopExit::NoGameScene,
       "the start-up did not reach \"GameScene\": the first scene \"Launch\" could not be loaded"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopOptions options = Options(0.5);
    options.data = c.data;
    options.resources = c.resources;
    EXPECT_EQ(Run(options), c.exit);
    EXPECT_TRUE(err_.starts_with("error: ")) << err_;
    EXPECT_NE(err_.find(c.reason), std::string::npos) << err_;
    // Refused folders stop the run before the game starts.
    if (c.exit == DesktopExit::Folders) {
      EXPECT_EQ(out_, "");
    }
  }
}

TEST_F(DesktopRunTest, AFreshDataFolderIsEmptiedBeforeTheRun) {
  const fs::path data = folder_.path() / "data";
  fs::create_directories(data);
  std::ofstream(data / "left-by-the-last-run") << "x";
  DesktopOptions options = Options(0.5);
  options.freshData = true;
  Run(options);
  EXPECT_FALSE(fs::exists(data / "left-by-the-last-run"));
  EXPECT_TRUE(fs::is_directory(data)) << "the run's own files go there";
}

TEST_F(DesktopRunTest, AFirstSceneWithoutTheApplicationObjectOrTooShortARunFails) {
  const fs::path resources = folder_.path() / "resources";
  fs::create_directories(resources / "Scenes");
  std::ofstream(resources / "Scenes" / "Launch.json") << R"({"children": [{"name": "Camera"}]})";
  DesktopOptions bare = Options(0.5);
  bare.resources = resources;
  EXPECT_EQ(Run(bare), DesktopExit::NoGameScene);
  EXPECT_NE(err_.find("the first scene \"Launch\" holds no application object"), std::string::npos) << err_;

  EXPECT_EQ(Run(Options(0.5)), DesktopExit::NoGameScene);
  EXPECT_NE(err_.find("it was still starting after 0.5 s of game time\n"), std::string::npos) << err_;
  EXPECT_NE(out_.find("scene reached: none"), std::string::npos);

  // Scenes without the tables: the start-up stalls, and the reason is its first error.
  const fs::path noTables = folder_.path() / "no-tables";
  fs::copy(engine::DefaultResourcesPath(), noTables, fs::copy_options::recursive);
  for (const auto& entry : fs::directory_iterator(noTables))
    if (entry.path().extension() == ".txt") fs::remove(entry.path());
  DesktopOptions noData = Options();
  noData.resources = noTables;
  EXPECT_EQ(Run(noData), DesktopExit::NoGameScene);
  EXPECT_NE(err_.find("it was still starting after 5 s of game time; the first error: missing text"),
            std::string::npos)
      << err_;
  // A played run gives up on the start-up at its own limit, long before its day of game time.
  noData.play = true;
  noData.seconds = 24 * 3600;
  noData.fps = 10;
  EXPECT_EQ(Run(noData), DesktopExit::NoGameScene);
  EXPECT_NE(err_.find("it was still starting after 120 s of game time; the first error"), std::string::npos) << err_;
}

// Every line the program prints itself is capped as log lines are: a
// megabyte path is cut, with its length said, and the reason after it stays.
TEST_F(DesktopRunTest, PrintedLinesCapTheTextsTheyCarry) {
  const std::string huge(1 << 20, 'p');
  struct Case {
    const char* what;
    fs::path data;
    fs::path resources;
    std::string reason;
  };
  for (const Case& c : {Case{"data", folder_.path() / huge, {}, " cannot be made: "},
                        Case{"resources", folder_.path() / "data", folder_.path() / huge, " does not exist"}}) {
    SCOPED_TRACE(c.what);
    DesktopOptions options = Options(0.5);
    options.data = c.data;
    options.resources = c.resources;
    EXPECT_EQ(Run(options), DesktopExit::Folders);
    EXPECT_LT(err_.size(), 2048u);
    EXPECT_NE(err_.find("... (" + std::to_string((folder_.path() / huge).string().size()) + " bytes)" + c.reason),
              std::string::npos)
        << err_.substr(0, 2048);
  }
  // A name from the game's data, on standard output.
  const fs::path resources = folder_.path() / "resources";
  fs::create_directories(resources / "Scenes");
  std::ofstream(resources / "Scenes" / "Launch.json") << R"({"children": [{"name": ")" << huge << R"("}]})";
  DesktopOptions named = Options(0.5);
  named.resources = resources;
  EXPECT_EQ(Run(named), DesktopExit::NoGameScene);
  EXPECT_LT(out_.size(), 4096u);
  EXPECT_NE(out_.find("object created: ppp"), std::string::npos) << out_.substr(0, 4096);
  EXPECT_NE(out_.find("... (1048576 bytes)\n"), std::string::npos) << out_.substr(0, 4096);
}

// A setting's value reaches JSON (the analytics events), so one that is not
// UTF-8 text is refused before the run starts; other text is welcome.
TEST_F(DesktopRunTest, ASettingThatIsNotUtf8IsRefusedAtStartUp) {
  engine::LogCapture log;
  for (const std::string tag : {"zo\xff\xfe", "zo\xc3", "\xed\xa0\x80"}) {
    DesktopOptions options = Options(0.5);
    options.overrides = {"desktop.appTag=" + tag};
    EXPECT_EQ(Run(options), DesktopExit::Usage);
    EXPECT_NE(err_.find("error: the settings cannot be used"), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "setting 'desktop.appTag' refused: its value is not UTF-8 text"));
  const fs::path file = folder_.path() / "settings.json";
  std::ofstream(file) << "{\"desktop\": {\"appTag\": \"zo\xff\"}}";
  DesktopOptions fromFile = Options(0.5);
  fromFile.settingsFile = file;
  EXPECT_EQ(Run(fromFile), DesktopExit::Usage);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "is not valid JSON"));

  DesktopOptions accented = Options();
  accented.overrides = {"desktop.appTag=zo_\xc3\xa4"};
  EXPECT_EQ(Run(accented), DesktopExit::Ok);
  const std::vector<engine::Json> events = Analytics();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["event"], "Event_GameRunTime");
}

// A level whose map cannot be played is passed over, and the scripted player
// goes on with the next level as the game loads it, through the loading scene;
// the summary counts the level passed over apart from those played, and the
// run, which did not play all it was asked to, ends with 4.
// A map file made larger than any map (`truncate -s 6G`) is never read: it is
// warned of once and is as good as gone.
TEST_F(DesktopRunTest, APlayedRunPassesOverALevelWhoseMapIsGoneOrTooLarge) {
  for (const bool tooLarge : {false, true}) {
    SCOPED_TRACE(tooLarge ? "too large" : "gone");
    const fs::path resources = folder_.path() / (tooLarge ? "large" : "gone");
    fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
    const fs::path map = resources / "Maps" / "Level01.json";
    if (tooLarge)
      fs::resize_file(map, engine::Template::Kind().maxBytes + 1);  // sparse
    else
      fs::remove(map);
    DesktopOptions options = FreshPlay(resources, 600, 2, 30);
    engine::LogCapture log;
    EXPECT_EQ(Run(options), DesktopExit::PlayFailed) << err_;
    EXPECT_NE(out_.find("level 2: map Maps/Level02"), std::string::npos) << out_;
    EXPECT_NE(out_.find("result: level won"), std::string::npos) << out_;
    EXPECT_NE(out_.find("  levels played: 1 of 2; passed over: 1, its map refused\n"), std::string::npos) << out_;
    EXPECT_EQ(out_.find("level 1: map"), std::string::npos) << "a level passed over is not played: " << out_;
    if (tooLarge) {
      int warned = 0;
      for (const engine::LogLine& line : log.lines())
        warned += line.text.find("template 'Maps/Level01' (" + map.string() + ") is taken as missing: it is larger than") !=
                  std::string::npos;
      EXPECT_EQ(warned, 1);
      EXPECT_FALSE(log.Contains("cannot decode template 'Maps/Level01'"));
    }
  }
}

// What a fault of the game would do: a component that throws as it wakes,
// and one that pays 7 coins more as the result screen it sits on goes away.
class ThrowingProbe : public engine::Behaviour {
 public:
  void Awake() override { throw std::runtime_error("the probe's fault"); }
};
ENGINE_REGISTER_CLASS(ThrowingProbe, engine::Behaviour) {}

class OverpayingProbe : public engine::Behaviour {
 public:
  void OnDisable() override { GameManager::AddCoin(7, "probe"); }
};
ENGINE_REGISTER_CLASS(OverpayingProbe, engine::Behaviour) {}

// A result that pays other than it showed, and an exception the engine
// contains, each fail a check of the run: the summary counts and names them,
// and the run, whose levels were all played, ends with a status of its own.
TEST_F(DesktopRunTest, AWrongPaymentOrAContainedExceptionEndsTheRunWithItsOwnStatus) {
  const fs::path resources = folder_.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  const fs::path result = resources / "UI" / "Prefabs" / "GameSceneResult.json";
  std::string text = (std::stringstream() << std::ifstream(result).rdbuf()).str();
  const size_t at = text.find("\"components\": [");
  ASSERT_NE(at, std::string::npos);
  text.insert(at + 15, R"({"type": "ThrowingProbe"}, {"type": "OverpayingProbe"}, )");
  std::ofstream(result) << text;

  EXPECT_EQ(Run(FreshPlay(resources, 600, 1, 30)), DesktopExit::ChecksFailed) << err_;
  EXPECT_NE(out_.find("  levels played: 1 of 1\n  checks failed: 2\n"), std::string::npos) << out_;
  std::smatch paid;
  ASSERT_TRUE(std::regex_search(out_, paid, std::regex("\n    level 1: the result paid ([0-9]+) coins but showed ([0-9]+)\n")))
      << out_;
  EXPECT_EQ(std::stoi(paid[1]), std::stoi(paid[2]) + 7);
  EXPECT_NE(out_.find("\n    exception in Awake of 'bg': the probe's fault\n"), std::string::npos) << out_;
  EXPECT_NE(err_.find("error: 2 of the run's checks failed (the summary names them)"), std::string::npos) << err_;
}

// A table fault every level holds (monster 1001, which every level spawns,
// split into itself) never moves the stored level, launch after launch,
// and the next launch with mended data offers the level the player reached.
TEST_F(DesktopRunTest, DataInWhichNoLevelBuildsNeverMovesTheStoredLevel) {
  const fs::path resources = folder_.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  const fs::path monsters = resources / "MonsterTemplate.txt";
  std::ifstream in(monsters);
  const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string edited;
  for (std::string_view record : TableText::Records(table)) {
    std::vector<std::string_view> fields = TableText::Fields(record);
    if (fields.size() > 8 && fields[0] == "1001") fields[2] = "1001";  // what it splits into
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) edited += TableText::kFieldSeparator;
      edited += fields[i];
    }
    edited += TableText::kRecordSeparator;
  }
  ASSERT_NE(edited.find("mopper%^%1001%^%"), std::string::npos) << edited.substr(0, 200);
  std::ofstream(monsters) << edited.substr(0, edited.size() - TableText::kRecordSeparator.size());
  const fs::path store = folder_.path() / "data" / "prefs.sqlite";
  fs::create_directories(store.parent_path());
  { engine::PrefsStore(store).SetInt("levelIndex", 2); }

  for (int launch = 1; launch <= 3; ++launch) {
    SCOPED_TRACE(launch);
    engine::LogCapture log;
    DesktopOptions options = Options(120);
    options.resources = resources;
    EXPECT_EQ(Run(options), DesktopExit::Ok) << err_;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "monster row '1001' splits into itself"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no level can be built, so none starts"));
    EXPECT_NE(out_.find("home screen: level 3 (Maps/Level01)"), std::string::npos) << out_;
    EXPECT_EQ(engine::PrefsStore(store).GetInt("levelIndex"), 2);
  }
  engine::LogCapture log;
  EXPECT_EQ(Run(Options()), DesktopExit::Ok) << err_;
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "cannot be built"));
  EXPECT_NE(out_.find("home screen: level 3 (Maps/Level01)"), std::string::npos) << out_;
}

// One field of one row of a text table (fields "%^%"-separated, rows ended by "%-%").
void SetField(const fs::path& table, const std::string& key, size_t field, const std::string& value) {
  std::string text = (std::stringstream() << std::ifstream(table).rdbuf()).str();
  size_t row = 0;
  while (row < text.size() && text.compare(row, key.size() + 3, key + "%^%") != 0) {
    const size_t next = text.find("%-%", row);
    row = next == std::string::npos ? text.size() : text.find_first_not_of('\n', next + 3);
  }
  ASSERT_LT(row, text.size()) << key;
  size_t at = row;
  for (size_t i = 0; i < field; ++i) at = text.find("%^%", at) + 3;
  const size_t end = std::min(text.find("%^%", at), text.find("%-%", at));
  text.replace(at, end - at, value);
  std::ofstream(table) << text;
}

// One edit of a copy of the resources: a field of a table's row, or a text
// of a map (.json) in which `key` is replaced by `value`.
struct HostileEdit {
  std::string file;
  std::string key;
  size_t field = 0;
  std::string value;
};

void ApplyEdit(const fs::path& resources, const HostileEdit& edit) {
  if (!edit.file.ends_with(".json")) {
    SetField(resources / (edit.file + ".txt"), edit.key, edit.field, edit.value);
    return;
  }
  const fs::path map = resources / edit.file;
  std::string text = (std::stringstream() << std::ifstream(map).rdbuf()).str();
  const size_t at = text.find(edit.key);
  ASSERT_NE(at, std::string::npos) << edit.key;
  text.replace(at, edit.key.size(), edit.value);
  std::ofstream(map) << text;
}

// Eight templates of a few hundred bytes, each nesting the next ten times,
// would grow a map into ten million objects: the first that grows past what
// a template may hold is refused, named, and the level plays without it.
TEST_F(DesktopRunTest, AMapWhoseTemplatesMultiplyPastTheirBoundPlaysWithoutThem) {
  const fs::path resources = folder_.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  for (int k = 0; k < 7; ++k) {
    std::string children;
    for (int i = 0; i < 10; ++i)
      children += fmt::format(R"({}{{"name": "c{}", "template": "Entities/T{}"}})", i ? ", " : "", i, k + 1);
    std::ofstream(resources / "Entities" / fmt::format("T{}.json", k))
        << fmt::format(R"({{"name": "T{}", "children": [{}]}})", k, children);
  }
  std::ofstream(resources / "Entities" / "T7.json") << R"({"name": "T7"})";
  ApplyEdit(resources, {"Maps/Level02.json", "\"children\": [", 0,
                        R"("children": [{"name": "bomb", "template": "Entities/T0", "position": [0, 0, 500]}, )"});
  DesktopOptions options = FreshPlay(resources, 1200, 2, 30);
  engine::LogCapture log;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Run(options), DesktopExit::Ok) << err_;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(2));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "template 'Entities/T3' is refused: with 'Entities/T4' nested it grows past the 10000 "
                           "objects a template may hold"));
  EXPECT_NE(out_.find("level 2: map Maps/Level02"), std::string::npos) << out_;
  EXPECT_NE(out_.find("levels played: 2 of 2"), std::string::npos) << out_;
}

// Each paintable object the paint reaches holds layers of some megabytes: a
// first level whose way is tiled with 129 paintable tiles paints a few of
// them, says so once, and is won as the shipped one is.
TEST_F(DesktopRunTest, AMapTiledWithPaintableObjectsHoldsLayersForAFewOfThem) {
  const fs::path resources = folder_.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  std::string tiles;
  for (int x = -1; x <= 1; ++x)
    for (int z = -2; z <= 40; ++z)
      tiles += fmt::format(R"({{"name": "tile{}_{}", "position": [{}, 0.01, {}], "scale": [1, 0.02, 1],
        "components": [{{"type": "MeshFilter", "fields": {{"mesh": "Entities/Mesh/box"}}}},
          {{"type": "MeshRenderer", "fields": {{"materials": ["Maps/Level01_ground"]}}}}, {{"type": "BoxCollider"}}]}}, )",
                           x + 1, z, x, z);
  ApplyEdit(resources, {"Maps/Level01.json", R"({"name": "sun",)", 0, tiles + R"({"name": "sun",)"});
  DesktopOptions options = FreshPlay(resources, 600, 1, 30);
  engine::LogCapture log;
  EXPECT_EQ(Run(options), DesktopExit::Ok) << err_;
  int warned = 0;
  for (const engine::LogLine& line : log.lines())
    warned += line.text.find("skipped: 16 paint and picture layers are held already, the most at once") !=
              std::string::npos;
  EXPECT_EQ(warned, 1);
  EXPECT_NE(out_.find("level 1 left: won"), std::string::npos) << out_;
}

// A played run that gives up says why, in its error and its summary: a level
// failed try after try, or one that never ends.
TEST_F(DesktopRunTest, APlayedRunThatGivesUpSaysWhichWayItGaveUp) {
  struct Case {
    const char* what;
    std::vector<HostileEdit> edits;
    const char* reason;
  };
  // The first level's hero hit points are field 10 of its row; its map's
  // first wait (3,000 s passes the map check's hour) holds it past the run's
  // 600 s.
  const Case cases[] = {
      {"a hero that falls at the first hit", {{"LevelTemplate", "101", 10, "1"}}, "level 1 failed 8 times in a row"},
      {"a wait longer than the run waits",
       {{"Maps/Level01.json", "\"waitingSeconds\": 1", 0, "\"waitingSeconds\": 3000"}},
       "level 1 did not end within 600 s of game time"},
      {"a monster every level spawns split into itself", {{"MonsterTemplate", "1001", 2, "1001"}},
       "no level of the data set can be built"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path resources = folder_.path() / "resources";
    fs::remove_all(resources);
    fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
    for (const HostileEdit& edit : c.edits) ApplyEdit(resources, edit);
    DesktopOptions options = FreshPlay(resources, 24 * 3600, 1, 10);
    EXPECT_EQ(Run(options), DesktopExit::PlayFailed) << err_;
    EXPECT_NE(err_.find(std::string("error: the scripted player finished 0 of 1 levels: ") + c.reason + "\n"),
              std::string::npos)
        << err_;
    EXPECT_NE(out_.find(std::string("levels played: 0 of 1 (") + c.reason + ")\n"), std::string::npos) << out_;
  }
}

// The promotion service is a setting: the client launches against it at
// login, with the key only in that request's headers.
TEST_F(DesktopRunTest, ARunWithAPromotionAddressLaunchesTheClientThere) {
  testsupport::PromoService service;
  DesktopOptions options = Options(5);
  options.realtime = true;
  options.overrides = {"promo.host=" + service.host(), "promo.apiKey=desk0p0key"};
  engine::LogCapture log;
  EXPECT_EQ(Run(options), DesktopExit::Ok);
  const auto launches = service.Requests(testsupport::PromoService::kLaunch);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].Header("apiKey"), "desk0p0key");
  EXPECT_TRUE(log.Contains("success to get moregame data."));
  EXPECT_FALSE(log.Contains("desk0p0key"));
  EXPECT_EQ(out_.find("desk0p0key"), std::string::npos);
}

// Downloads a kill cut short leave their part files in the media cache; the
// next start removes them, with or without a promotion service, and keeps
// the cache's own files.
TEST_F(DesktopRunTest, AStartRemovesThePartFilesOfDownloadsAKillCutShort) {
  testsupport::PromoService service;
  for (const bool withService : {true, false}) {
    SCOPED_TRACE(withService ? "with a service" : "without one");
    const fs::path cache = folder_.path() / "data" / "MoreGame";
    fs::create_directories(cache);
    std::ofstream(cache / "kept.png") << "png";
    for (const char* part : {"a.png.part-3", "clip.mp4.part-12", "a.png.part-40"}) {
      std::ofstream(cache / part).close();
      fs::resize_file(cache / part, uint64_t{8} << 20);  // sparse
    }
    DesktopOptions options = Options();
    if (withService) options.overrides = {"promo.host=" + service.host(), "promo.apiKey=k"};
    EXPECT_EQ(Run(options), DesktopExit::Ok) << err_;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(cache)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"kept.png"});
  }
}

// A data folder as a user may leave it, its cache folder, analytics stream
// and store each a link to something outside: the run goes on (the store in
// memory, no media cache) and nothing outside is written or deleted, though
// the cache outside holds more than the cache may keep.
TEST_F(DesktopRunTest, LinksInTheDataFolderNeverLeadAWriteOrDeletionOutside) {
  const fs::path outside = folder_.path() / "outside";
  const fs::path data = folder_.path() / "data";
  fs::create_directories(outside / "cache");
  fs::create_directories(data);
  {
    std::ofstream big(outside / "cache" / "big.mp4");
  }
  fs::resize_file(outside / "cache" / "big.mp4", MoreGameRules::kMaxCacheBytes + (1 << 20));  // sparse
  std::ofstream(outside / "analytics.jsonl") << "outside\n";
  { engine::PrefsStore(outside / "prefs.sqlite").SetInt("gem", 7); }
  const auto snapshot = [&outside] {
    std::map<std::string, std::pair<uintmax_t, fs::file_time_type>> files;
    for (const auto& entry : fs::recursive_directory_iterator(outside))
      if (entry.is_regular_file()) files[entry.path().string()] = {entry.file_size(), entry.last_write_time()};
    return files;
  };
  const auto before = snapshot();
  fs::create_directory_symlink(outside / "cache", data / "MoreGame");
  fs::create_symlink(outside / "analytics.jsonl", data / "analytics.jsonl");
  fs::create_symlink(outside / "prefs.sqlite", data / "prefs.sqlite");

  testsupport::PromoService service;
  DesktopOptions options = Options(5);
  options.realtime = true;
  options.overrides = {"promo.host=" + service.host(), "promo.apiKey=k"};
  engine::LogCapture log;
  // Neither the store nor the analytics could be written, and the run says so.
  EXPECT_EQ(Run(options), DesktopExit::DataNotSaved) << err_;
  EXPECT_NE(out_.find("  data: " + data.string() + " (preferences were not saved)\n"), std::string::npos) << out_;
  // The store kept in memory holds what waits for its changes for good.
  EXPECT_TRUE(std::regex_search(out_, std::regex("analytics: .* \\([1-9][0-9]* events could not be written to it; "
                                                 "[1-9][0-9]* events were lost with the preference changes")))
      << out_;
  EXPECT_TRUE(log.Contains("success to get moregame data.")) << "the client ran";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "symbolic link")) << "the store says it is not saving";
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(engine::PrefsStore(outside / "prefs.sqlite").GetInt("gem"), 7);
}

// A damaged store is moved aside in the data folder with its journal, which
// holds its latest changes; links standing at the names it could go to are
// neither followed nor replaced, and the run saves to a new store.
TEST_F(DesktopRunTest, ADamagedStoreGoesAsideWithItsJournalAndNoLinkIsFollowed) {
  const fs::path outside = folder_.path() / "outside";
  const fs::path data = folder_.path() / "data";
  fs::create_directories(outside);
  fs::create_directories(data);
  std::ofstream(outside / "kept") << "outside";
  const std::map<std::string, std::string> damaged{
      {"prefs.sqlite", std::string(8192, 'x')}, {"prefs.sqlite-wal", "wal"}};
  for (const auto& [name, text] : damaged) std::ofstream(data / name) << text;
  fs::create_symlink(outside / "kept", data / "prefs.sqlite.damaged");
  fs::create_symlink(outside / "none", data / "prefs.sqlite.damaged.1");

  engine::LogCapture log;
  EXPECT_EQ(Run(Options()), DesktopExit::Ok) << err_;
  const std::string aside = (data / "prefs.sqlite.damaged.2").string();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the file is kept as " + aside));
  for (const auto& [name, text] : damaged) {
    const std::string kept = "prefs.sqlite.damaged.2" + name.substr(std::string("prefs.sqlite").size());
    EXPECT_EQ((std::stringstream() << std::ifstream(data / kept).rdbuf()).str(), text) << kept;
  }
  EXPECT_TRUE(fs::is_symlink(data / "prefs.sqlite.damaged"));
  EXPECT_TRUE(fs::is_symlink(data / "prefs.sqlite.damaged.1"));
  EXPECT_FALSE(fs::exists(outside / "none"));
  EXPECT_EQ((std::stringstream() << std::ifstream(outside / "kept").rdbuf()).str(), "outside");
  EXPECT_TRUE(engine::PrefsStore(data / "prefs.sqlite").HasKey("abtest_v1.0.0")) << "the new store was written";
}

// A second desktop edition on a folder one holds says so and ends with the
// folders' status before it writes anything; once the first is killed, the
// folder is free again.
TEST_F(DesktopRunTest, ASecondRunOnAFolderInUseEndsAtOnceAndTheLockDiesWithTheFirst) {
  const fs::path firstOut = folder_.path() / "first.txt";
  const pid_t first = fork();
  ASSERT_GE(first, 0);
  if (first == 0) {
    std::FILE* out = std::fopen(firstOut.c_str(), "w");
    std::setvbuf(out, nullptr, _IONBF, 0);
    DesktopOptions options = Options(60);
    options.realtime = true;
    _exit(static_cast<int>(DesktopRun(std::move(options), out, out).Run()));
  }
  const auto started = [&firstOut] {
    std::ifstream in(firstOut);
    return std::string(std::istreambuf_iterator<char>(in), {}).find("scene loaded: Launch") != std::string::npos;
  };
  for (int i = 0; i < 600 && !started(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(started());
  const fs::path store = folder_.path() / "data" / "prefs.sqlite";

  for (const bool fresh : {false, true}) {
    SCOPED_TRACE(fresh ? "a fresh folder" : "the folder as it is");
    DesktopOptions second = Options(1);
    second.freshData = fresh;
    EXPECT_EQ(Run(second), DesktopExit::Folders);
    EXPECT_NE(err_.find("is in use by another run of the game"), std::string::npos) << err_;
    EXPECT_EQ(out_, "");
    EXPECT_TRUE(fs::exists(store)) << "not emptied";
  }

  kill(first, SIGKILL);
  int status = 0;
  waitpid(first, &status, 0);
  EXPECT_EQ(Run(Options(0.5)), DesktopExit::NoGameScene) << "it starts: " << err_;
  EXPECT_EQ(err_.find("in use"), std::string::npos) << err_;
}

// As fast as it can, the start-up's remote request has no time to be
// answered; paced to the wall clock it is.
TEST_F(DesktopRunTest, ARealtimeRunSeesTheRemoteConfiguration) {
  testsupport::LoopbackServer server;
  server.Route("/api/game/v1/config/cloudconfig/com.tovgame.shooter", testsupport::LoopbackServer::Reply{200, "{}"});
  DesktopOptions options = Options(1);
  options.realtime = true;
  options.overrides = {"remoteConfig.host=" + server.Url("")};
  engine::LogCapture log;
  EXPECT_EQ(Run(options), DesktopExit::NoGameScene);  // one second is before "GameScene"
  ASSERT_EQ(server.received().size(), 1u);
  EXPECT_EQ(server.received()[0].path, "/api/game/v1/config/cloudconfig/com.tovgame.shooter");
  EXPECT_TRUE(log.Contains("succeeded to get cloud data."));
  EXPECT_NE(out_.find("(paced)"), std::string::npos);
}

// A balance stored below 0 (by a game that took a loss as a gain) reads as
// 0 at the next launch, with a warning.
TEST_F(DesktopRunTest, ABalanceStoredBelowZeroReadsAsZeroAtTheNextLaunch) {
  const fs::path store = folder_.path() / "data" / "prefs.sqlite";
  fs::create_directories(store.parent_path());
  {
    engine::PrefsStore prefs(store);
    prefs.SetInt("coin", -179660);
    prefs.SetInt("gem", -5);
  }
  engine::LogCapture log;
  EXPECT_EQ(Run(Options()), DesktopExit::Ok) << err_;
  EXPECT_NE(out_.find("home screen: level 1 (Maps/Level01), 0 coins, 0 gems"), std::string::npos) << out_;
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "\"coin\" holds -179660, which is below the least sound value 0; using it"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"gem\" holds -5, which is below the least sound value 0; using it"));
}

// Hostile values in the data the levels read, played through the real run
// from a copy of the resources with the edit: no frame hangs, every level
// ends (won, or failed and tried again) in the scripted player's time, and
// no balance goes below 0. A value outside a column's range is read as the
// nearest bound, so each number column of the first level's rows is played
// at both 32-bit extremes (which give both bounds; a hero of 1 hit point
// may fail every try); the named cases, found to hang the game, pay a loss
// as a gain or hold a level without end before the columns had ranges, are
// won where the first level's hero can win them.
struct HostileCase {
  std::string name;
  std::vector<HostileEdit> edits;
  int levels = 1;
  std::string warning;  // said of the edit
  bool won = true;      // every level is won; otherwise each ends, won or failed
};

std::vector<HostileCase> HostileCases() {
  std::vector<HostileCase> cases{
      {"HugeMonster", {{"MonsterTemplate", "1001", 4, "1000000"}}, 1, "column scale: '1000000' is above"},
      {"NegativeSceneCoinFactor", {{"LevelTemplate", "102", 13, "-1000"}}, 2, "column sceneCoinRewardFactor"},
      {"NegativeCoinReward", {{"LevelTemplate", "101", 17, "-5000"}}, 1, "column coinReward"},
      {"NegativeSceneReward", {{"SceneRewardTemplate", "1001", 7, "-1000"}}, 2, "column rewardValue"},
      {"EndlessMonsterHP", {{"MonsterTemplate", "1001", 8, "2147483647"}}, 1, "column hp"},
      {"EndlessObstacleHP", {{"ObstacleTemplate", "1001", 3, "2147483647"}}, 2, "column hp"},
      {"EndlessObstacleFactor", {{"LevelTemplate", "102", 11, "2147483647"}}, 2, "column obstacleHPfactor"},
      // Slimes of 900 hit points, or monsters of 20 times theirs, fell the
      // first level's hero before they fall; each try ends.
      {"BillionHPSlime", {{"MonsterTemplate", "1005", 8, "2000000000"}}, 1, "column hp", false},
      {"EndlessMonsterFactor", {{"LevelTemplate", "101", 12, "2147483647"}}, 1, "column monsterHPfactor", false},
      {"StillCameraAtFights", {{"ConstantTemplate", "1", 18, "0"}}, 2, "column triggerCameraSmoothness"},
      {"UnreadableCameraSmoothness", {{"ConstantTemplate", "1", 18, "x"}}, 2, "column triggerCameraSmoothness"},
      {"HugeDragFactors", {{"ConstantTemplate", "1", 19, "2147483648"}, {"ConstantTemplate", "1", 20, "2147483648"}},
       2, "column maxDragSlidingFactor"},
      {"NegativeDragFactors",
       {{"ConstantTemplate", "1", 19, "-2147483648"}, {"ConstantTemplate", "1", 20, "-2147483648"}}, 2,
       "column minDragSlidingFactor"},
      // A caption of two billion spaces is refused before it is made.
      {"WidestLevelCaption", {{"StringTemplate", "@12001", 1, "{0:>2000000000}"}}, 1,
       "text key \"@12001\" does not fit its arguments"},
      {"CrawlingHero", {{"Maps/Level02.json", "\"speed\": 4", 0, "\"speed\": 1e-6"}}, 2,
       "PlayerSpeed.speed: 1e-06 is below the least sound value 0.5"},
      // Read as the most its user takes: the level builds its mesh and plays.
      {"WideNavigationAgent", {{"Maps/Level01.json", "\"agentRadius\": 0.4", 0, "\"agentRadius\": 4294967296.0"}}, 1,
       "NavMeshSurface.settings: agentRadius 4294967296.0 is above the most sound value 2; using it"},
      {"HugePicture", {{"Maps/Level02.json", "\"splatSize\": 0.15", 0, "\"splatSize\": 1e30"}}, 2,
       "SplatDecalProjection.splatSize: 1e+30 is above the most sound value 2.08; using it"},
      // An integer is a sign and digits: an exponent is no integer, held to the column's fallback.
      {"ExponentInAnIntegerColumn", {{"LevelTemplate", "101", 17, "1e3"}}, 1,
       "LevelTemplate row '101' column coinReward: '1e3' is no number of its kind; using"},
  };
  const struct {
    const char* table;
    const char* key;
    std::vector<std::pair<size_t, const char*>> columns;
  } swept[] = {
      {"LevelTemplate", "101",
       {{8, "playerPursueRange"}, {9, "playerATK"}, {10, "playerHP"}, {11, "obstacleHPfactor"},
        {12, "monsterHPfactor"}, {13, "sceneCoinRewardFactor"}, {14, "coinGetfree"}, {15, "gemGetfree"},
        {16, "gemReward"}, {17, "coinReward"}, {22, "resultRecommendedProgress"}}},
      {"MonsterTemplate", "1001",
       {{3, "splitRadius"}, {4, "scale"}, {8, "hp"}, {9, "ATK"}, {10, "attackInterval"}, {11, "attackRadius"}}},
      {"MonsterTemplate", "1005",
       {{3, "splitRadius"}, {4, "scale"}, {8, "hp"}, {9, "ATK"}, {10, "attackInterval"}, {11, "attackRadius"}}},
      {"ConstantTemplate", "1",
       {{1, "initialCoin"}, {2, "initialGem"}, {3, "showSlideTipsInterval"}, {4, "taptostartHideLevel"},
        {5, "quickUpgradeBarUnlockLevel"}, {6, "primaryWeaponUnlockLevel"}, {7, "secondaryWeaponUnlockLevel"},
        {8, "skillWeaponUnlockLevel"}, {9, "signinUnlockLevel"}, {10, "talentUnlockLevel"},
        {17, "moveCameraSmoothness"}, {18, "triggerCameraSmoothness"}, {19, "minDragSlidingFactor"},
        {20, "maxDragSlidingFactor"}, {21, "autoSlidingSpeed"}, {22, "autoSlidingSideWidth"}}},
  };
  for (const auto& table : swept)
    for (const auto& [field, column] : table.columns)
      for (const char* value : {"2147483647", "-2147483648"})
        cases.push_back({fmt::format("{}{}_{}_{}", table.table, table.key, column, value[0] == '-' ? "Least" : "Most"),
                         {{table.table, table.key, field, value}},
                         1,
                         fmt::format("{} row '{}' column {}: '{}'", table.table, table.key, column, value),
                         false});
  // The first level's weapon, each of its attributes at both extremes and
  // as no number; and the gold factor every gain is multiplied by.
  const char* weapon[] = {"10", "8", "0.5", "1"};
  const char* attributes[] = {"atk", "atk_hz", "damage_range", "upgrade_discount"};
  for (size_t item = 0; item < std::size(weapon); ++item)
    for (const char* value : {"2147483647", "-2147483648", "x"}) {
      std::vector<std::string> values(std::begin(weapon), std::end(weapon));
      values[item] = value;
      cases.push_back({fmt::format("WeaponLevelTemplate1001_1_{}_{}", attributes[item],
                                   value[0] == '-' ? "Least" : value[0] == 'x' ? "NoNumber" : "Most"),
                       {{"WeaponLevelTemplate", "1001:1", 5, fmt::format("{}", fmt::join(values, ","))}},
                       1,
                       fmt::format("WeaponLevelTemplate row '1001:1' column attributeSetValues item {} ({}): '{}'",
                                   item + 1, attributes[item], value),
                       false});
    }
  for (const char* value : {"2147483647", "-2147483648"})
    cases.push_back({fmt::format("MainTemplate1_gameGoldFactor_{}", value[0] == '-' ? "Least" : "Most"),
                     {{"MainTemplate", "1", 5, value}},
                     2,
                     fmt::format("MainTemplate row '1' column commonAttributeSetValues item 1 (game_gold_factor): '{}'",
                                 value)});
  return cases;
}

void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileValuePlay : public DesktopRunTest, public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileValuePlay, EveryLevelEndsAndNoBalanceGoesBelowZero) {
  const HostileCase& c = GetParam();
  const fs::path resources = folder_.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  for (const HostileEdit& edit : c.edits) ApplyEdit(resources, edit);
  engine::LogCapture log;
  DesktopOptions options = FreshPlay(resources, 24 * 3600, c.levels, 10);
  const auto start = std::chrono::steady_clock::now();
  const DesktopExit exit = Run(options);
  if (c.won) {
    EXPECT_EQ(exit, DesktopExit::Ok) << err_;
    // Played, not passed over as a level that cannot be built.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "cannot be built")) << err_;
  } else if (exit != DesktopExit::Ok) {
    EXPECT_EQ(exit, DesktopExit::PlayFailed) << err_;
    EXPECT_NE(err_.find("failed 8 times in a row"), std::string::npos) << err_;
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::minutes(4));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning)) << c.warning;
  // A balance as it changes ("coins -40 = 160") or as a level starts ("level 2: map ..., coins 160, gems 50").
  EXPECT_FALSE(std::regex_search(out_, std::regex("= -[0-9]|: map .*(coins|gems) -[0-9]"))) << out_;
  const engine::PrefsStore store(folder_.path() / "data" / "prefs.sqlite");
  EXPECT_GE(store.GetInt("coin"), 0);
  EXPECT_GE(store.GetInt("gem"), 0);
}

INSTANTIATE_TEST_SUITE_P(Data, HostileValuePlay, ::testing::ValuesIn(HostileCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace apptest
