// The desktop edition's hooks for crash tests: the commit log groups the
// keys of one commit under one number, and the kill at a store write stops
// the process inside the store's own writes. Both come only from the
// command line, and the log is written only to a regular file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopCommitLog.h"
#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/DesktopWriteKill.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Lines(const fs::path& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    const engine::Json entry = *engine::ParseJson(line);
    lines.push_back(entry["commit"].dump() + " " + entry["stage"].get<std::string>() + " " +
                    entry["key"].get<std::string>() + "=" + entry["value"].dump());
  }
  return lines;
}

class DesktopCrashHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Engine::ResetProcessState();
    engine::Log::SetEchoToStderr(false);
  }
  void TearDown() override { engine::Engine::ResetProcessState(); }

  TempFolder folder_;
};

// A batch's keys commit together, so a kill inside it must leave all or none.
TEST_F(DesktopCrashHooks, TheCommitLogNumbersEachCommitAndABatchSharesOne) {
  const fs::path log = folder_.path() / "commits.jsonl";
  engine::Settings::Set(DesktopCommitLog::kSetting, log.string());
  engine::PrefsStore store(folder_.path() / "prefs.sqlite");
  engine::Prefs::Bind(&store);
  {
    DesktopCommitLog commitLog;
    ASSERT_FALSE(commitLog.Open());
    commitLog.Observe();
    store.SetInt("coins", 5);
    {
      const engine::Prefs::Batch batch;
      store.SetInt("coins", 4);
      store.SetString("PrimaryWeapon2", "owned");
    }
    store.DeleteKey("coins");
    store.DeleteAll();
  }
  engine::Prefs::Bind(nullptr);
  EXPECT_EQ(Lines(log), (std::vector<std::string>{
                            "1 begin coins=5", "1 done coins=5", "2 begin coins=4",
                            "2 begin PrimaryWeapon2=\"owned\"", "2 done coins=4", "2 done PrimaryWeapon2=\"owned\"",
                            "3 begin coins=null", "3 done coins=null", "4 begin =null", "4 done =null"}));
}

// The run is made in a child, which the kill ends, or a minute's alarm.
int RunInChild(DesktopOptions options) {
  const pid_t child = fork();
  if (child == 0) {
    alarm(60);
    std::FILE* sink = std::fopen("/dev/null", "w");
    _exit(static_cast<int>(DesktopRun(std::move(options), sink, sink).Run()));
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(DesktopCrashHooks, TheKillAtAStoreWriteStopsTheGameInsideItsCommits) {
  const fs::path log = folder_.path() / "commits.jsonl";
  DesktopOptions options;
  options.seconds = 30;
  options.data = folder_.path() / "data";
  options.overrides = {"desktop.commitLog=" + log.string(), std::string(DesktopWriteKill::kSetting) + "=40"};
  const int status = RunInChild(options);
  ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended by itself with status " << WEXITSTATUS(status);
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  // Killed while a commit was under way: its changes were told, its end was not.
  const std::vector<std::string> lines = Lines(log);
  ASSERT_FALSE(lines.empty());
  EXPECT_NE(lines.back().find(" begin "), std::string::npos) << lines.back();
}

// A settings file is kept and shared: no hook for tests comes from one, in
// any of the forms a file may give it, while the command line still sets it.
TEST_F(DesktopCrashHooks, EveryHookForTestsIsTakenOnlyFromTheCommandLine) {
  std::vector<std::string> hooks;
  for (const auto& [key, purpose] : engine::Settings::declared())
    if (engine::Settings::commandLineOnly(key)) hooks.push_back(key);
  EXPECT_EQ(hooks, (std::vector<std::string>{DesktopCommitLog::kSetting, DesktopWriteKill::kSetting}));
  const fs::path victim = folder_.path() / "victim.txt";
  for (const std::string& key : hooks) {
    const std::string leaf = key.substr(key.find('.') + 1);
    const std::string value = key == DesktopCommitLog::kSetting ? victim.string() : "40";
    for (const std::string& file : {R"({"desktop": {")" + leaf + R"(": ")" + value + R"("}})",
                                    R"({")" + key + R"(": ")" + value + R"("})",
                                    R"({"desktop": {")" + leaf + R"(": 1}})"}) {
      SCOPED_TRACE(file);
      std::ofstream(folder_.path() / "settings.json") << file;
      DesktopOptions options;
      options.seconds = 30;
      options.data = folder_.path() / "data";
      options.settingsFile = folder_.path() / "settings.json";
      const int status = RunInChild(options);
      ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(DesktopExit::Usage));
      EXPECT_FALSE(fs::exists(victim));
      // Its reason, from a run in this process now that it is known not to kill.
      engine::LogCapture log;
      std::FILE* sink = std::tmpfile();
      EXPECT_EQ(DesktopRun(options, sink, sink).Run(), DesktopExit::Usage);
      std::fclose(sink);
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "sets '" + key +
                                                            "', which is taken only from the command line (--set), "
                                                            "never from a settings file"));
    }
  }
  // The file's other settings with the hooks on the command line: logged, then killed.
  std::ofstream(folder_.path() / "settings.json") << R"({"desktop": {"appTag": "zo_us"}})";
  DesktopOptions options;
  options.seconds = 30;
  options.data = folder_.path() / "data";
  options.settingsFile = folder_.path() / "settings.json";
  options.overrides = {std::string(DesktopWriteKill::kSetting) + "=40",
                       std::string(DesktopCommitLog::kSetting) + "=" + victim.string()};
  const int status = RunInChild(options);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
  EXPECT_FALSE(Lines(victim).empty());
}

// A link is never followed to the file it leads to, and a FIFO, a folder or
// a device never holds up the start-up: each is refused before the run.
TEST_F(DesktopCrashHooks, TheCommitLogIsARegularFileReachedThroughNoLink) {
  const fs::path victim = folder_.path() / "victim.txt";
  std::ofstream(victim) << "kept\n";
  fs::create_symlink(victim, folder_.path() / "link");
  ASSERT_EQ(mkfifo((folder_.path() / "fifo").c_str(), 0600), 0);
  fs::create_directory(folder_.path() / "folder");
  const std::vector<std::pair<fs::path, std::string>> cases = {
      {folder_.path() / "link", "it is a symbolic link, which is not followed"},
      {folder_.path() / "fifo", "is not a regular file"},
      {folder_.path() / "folder", "cannot be opened"},
      {"/dev/null", "is not a regular file"},
  };
  for (const auto& [log, said] : cases) {
    SCOPED_TRACE(log.string());
    DesktopOptions options;
    options.seconds = 5;
    options.data = folder_.path() / "data";
    options.overrides = {std::string(DesktopCommitLog::kSetting) + "=" + log.string()};
    const int status = RunInChild(options);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(DesktopExit::Usage));
    if (log.filename() == "fifo") continue;  // in this process, a FIFO the fix missed would hang the test
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(DesktopRun(options, out, err).Run(), DesktopExit::Usage);
    std::rewind(err);
    char text[512] = {};
    EXPECT_NE(std::string(text, std::fread(text, 1, sizeof text - 1, err)).find(said), std::string::npos) << text;
    std::fclose(out);
    std::fclose(err);
  }
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept\n");
}

TEST_F(DesktopCrashHooks, AKillAtNoWholeWriteIsRefusedBeforeTheRun) {
  for (const char* value : {"0", "-1", "3.5", "many", ""}) {
    SCOPED_TRACE(value);
    DesktopOptions options;
    options.data = folder_.path() / "data";
    options.overrides = {std::string(DesktopWriteKill::kSetting) + "=" + value};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(DesktopRun(std::move(options), out, err).Run(), DesktopExit::Usage);
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace apptest
