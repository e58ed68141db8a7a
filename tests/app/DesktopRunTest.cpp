// The desktop edition's command line and run: truthful exit statuses with
// their reasons, the summary, the quit path and the paced run.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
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
      {{"--set", "remoteConfig.hots=https://x"},
       "unknown setting 'remoteConfig.hots'; known settings: desktop.appTag, desktop.channel, desktop.commitLog, "
       "promo.apiKey, promo.host, remoteConfig.host"},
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
                           "docs/PLATFORM.md", "Exit status", "3  the start-up did not reach \"GameScene\""})
    EXPECT_NE(help.out.find(part), std::string::npos) << part;

  const Parsed good = Parse({"--seconds", "2.5", "--fps", "30", "--realtime", "--set", "desktop.appTag=zo_us"});
  EXPECT_FALSE(good.exit);
  EXPECT_EQ(good.options.seconds, 2.5);
  EXPECT_EQ(good.options.fps, 30);
  EXPECT_TRUE(good.options.realtime);
  EXPECT_EQ(good.options.overrides, std::vector<std::string>{"desktop.appTag=zo_us"});
}

TEST(DesktopOptions, APlayedRunWithoutADataFolderPlaysAsANewPlayerInAFolderOfItsOwn) {
  const Parsed played = Parse({"--play"});
  EXPECT_FALSE(played.exit);
  EXPECT_TRUE(played.options.freshData);
  EXPECT_EQ(played.options.data, DesktopOptions::DefaultPlayFolder());
  EXPECT_NE(played.options.data, DesktopOptions::DefaultDataFolder()) << "the game's own progress is left alone";

  for (const std::vector<const char*>& args : {std::vector<const char*>{"--play", "--data", "/tmp/mine"},
                                               std::vector<const char*>{"--data", "/tmp/mine"}}) {
    const Parsed chosen = Parse(args);
    EXPECT_FALSE(chosen.options.freshData);
    EXPECT_EQ(chosen.options.data, "/tmp/mine") << "a folder given is used as it is";
  }
  EXPECT_EQ(Parse({}).options.data, DesktopOptions::DefaultDataFolder());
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

}  // namespace
}  // namespace apptest
