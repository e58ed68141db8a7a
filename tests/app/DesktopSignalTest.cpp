// The built desktop edition stopped by SIGTERM or SIGINT: it ends through
// the quit path (the quit hooks report, the summary is printed) and exits
// with 128 + the signal.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/TempFolder.h"

extern char** environ;

namespace apptest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The program running with its standard output read through a pipe.
class Program {
 public:
  explicit Program(std::vector<std::string> args, const fs::path& errFile) {
    int fds[2];
    if (pipe(fds) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    args.insert(args.begin(), SHOOTER_PROGRAM);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, SHOOTER_PROGRAM, &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    out_ = fds[0];
  }
  ~Program() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
  }
  bool started() const { return pid_ > 0; }
  // Reads the output until it holds the text or the time is up.
  bool WaitFor(const std::string& text, std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    while (output_.find(text) == std::string::npos && Clock::now() < end)
      if (!Read(100)) break;
    return output_.find(text) != std::string::npos;
  }
  void Signal(int signal) const { kill(pid_, signal); }
  // The exit status once it ends (reading its output meanwhile), or -1.
  int Wait(std::chrono::seconds limit) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (Clock::now() < end) {
      Read(50);
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (Read(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
      }
    }
    return -1;
  }
  const std::string& output() const { return output_; }

 private:
  // False at the end of the output.
  bool Read(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return timeoutMs > 0;
    char buffer[4096];
    const ssize_t n = read(out_, buffer, sizeof buffer);
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int out_ = -1;
  bool exited_ = false;
  std::string output_;
};

TEST(DesktopSignals, SigtermAndSigintEndTheRunThroughTheQuitPath) {
  struct Case {
    int signal;
    const char* signalName;
    const char* after;  // the output line the signal waits for
    int status;
  };
  for (const Case c : {Case{SIGTERM, "SIGTERM", "scene loaded: GameScene", 143},
                       Case{SIGINT, "SIGINT", "desktop edition: data in", 130}}) {
    SCOPED_TRACE(c.signalName);
    TempFolder folder;
    Program program({"--realtime", "--seconds", "120", "--data", (folder.path() / "data").string()},
                    folder.path() / "err.txt");
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.WaitFor(c.after, std::chrono::seconds(60))) << program.output();
    program.Signal(c.signal);
    EXPECT_EQ(program.Wait(std::chrono::seconds(30)), c.status) << program.output();
    const std::string& out = program.output();
    EXPECT_NE(out.find("summary:\n"), std::string::npos) << out;
    EXPECT_NE(out.find(std::string("  stopped by ") + c.signalName + "\n"), std::string::npos) << out;
    std::ifstream errFile(folder.path() / "err.txt");
    const std::string err((std::istreambuf_iterator<char>(errFile)), std::istreambuf_iterator<char>());
    EXPECT_EQ(err.find("error: the start-up did not reach"), std::string::npos) << "a stop from outside is no failure";
    if (c.signal == SIGTERM) {
      // The quit hooks ran: the play-time report of the quit is the last event.
      std::ifstream in(folder.path() / "data" / "analytics.jsonl");
      std::string line, last;
      while (std::getline(in, line)) last = line;
      ASSERT_FALSE(last.empty());
      EXPECT_EQ(engine::ParseJson(last).value_or(nullptr)["event"], "Event_GameRunTime") << last;
    }
  }
}

}  // namespace
}  // namespace apptest
