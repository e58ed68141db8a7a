// The desktop edition's hooks for crash tests: the commit log groups the
// keys of one commit under one number, and the kill at a store write stops
// the process inside the store's own writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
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
    const DesktopCommitLog commitLog;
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

// The run is made in a child, which the kill ends.
int RunInChild(DesktopOptions options) {
  const pid_t child = fork();
  if (child == 0) {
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

// A settings file is kept and shared: the kill never comes from one, in
// any of the forms a file may give it, while the command line still sets it.
TEST_F(DesktopCrashHooks, TheKillAtAStoreWriteIsTakenOnlyFromTheCommandLine) {
  for (const char* file : {R"({"desktop": {"killAtWrite": 40}})", R"({"desktop": {"killAtWrite": "40"}})",
                           R"({"desktop.killAtWrite": "1"})"}) {
    SCOPED_TRACE(file);
    std::ofstream(folder_.path() / "settings.json") << file;
    DesktopOptions options;
    options.seconds = 30;
    options.data = folder_.path() / "data";
    options.settingsFile = folder_.path() / "settings.json";
    const int status = RunInChild(options);
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), static_cast<int>(DesktopExit::Usage));
    // Its reason, from a run in this process now that it is known not to kill.
    engine::LogCapture log;
    std::FILE* sink = std::tmpfile();
    EXPECT_EQ(DesktopRun(options, sink, sink).Run(), DesktopExit::Usage);
    std::fclose(sink);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "desktop.killAtWrite is taken only from the command line (--set), never from a settings file"));
  }
  // The file's other settings with the kill on the command line: killed.
  std::ofstream(folder_.path() / "settings.json") << R"({"desktop": {"appTag": "zo_us"}})";
  DesktopOptions options;
  options.seconds = 30;
  options.data = folder_.path() / "data";
  options.settingsFile = folder_.path() / "settings.json";
  options.overrides = {std::string(DesktopWriteKill::kSetting) + "=40"};
  const int status = RunInChild(options);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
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
