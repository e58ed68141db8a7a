// The built desktop edition stopped by a signal: each signal that ends a
// process by default ends it through the quit path (the quit hooks report,
// the summary is printed) and exits with 128 + the signal, from the first
// instruction of main and however many follow; a closed standard output
// stops only the printing.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::milliseconds;
using std::chrono::seconds;

// The last event of the analytics stream: the quit hooks' play-time report when they ran.
std::string LastEvent(const fs::path& data) {
  std::ifstream in(data / "analytics.jsonl");
  std::string line, last;
  while (std::getline(in, line)) last = line;
  return last.empty() ? "" : engine::ParseJson(last).value_or(nullptr)["event"].get<std::string>();
}

void ExpectStoppedThroughTheQuitPath(const SpawnedProgram& program, const char* signalName) {
  const std::string& out = program.output();
  EXPECT_NE(out.find("summary:\n"), std::string::npos) << out;
  EXPECT_NE(out.find(std::string("  stopped by ") + signalName + "\n"), std::string::npos) << out;
  EXPECT_EQ(program.errors().find("error: the start-up did not reach"), std::string::npos)
      << "a stop from outside is no failure";
}

struct Quitting {
  int signal;
  const char* name;
};
const Quitting kQuitting[] = {{SIGHUP, "SIGHUP"}, {SIGINT, "SIGINT"}, {SIGQUIT, "SIGQUIT"}, {SIGTERM, "SIGTERM"}};

TEST(DesktopSignals, EachQuittingSignalEndsTheRunThroughTheQuitPath) {
  for (const Quitting q : kQuitting) {
    // Half of them while the game starts, half once it is up.
    const bool inGame = q.signal == SIGTERM || q.signal == SIGHUP;
    SCOPED_TRACE(q.name);
    TempFolder folder;
    SpawnedProgram program({"--realtime", "--seconds", "120", "--data", (folder.path() / "data").string()});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.WaitFor(inGame ? "scene loaded: GameScene" : "desktop edition: data in", seconds(60)))
        << program.output();
    program.Signal(q.signal);
    EXPECT_EQ(program.Wait(seconds(30)), 128 + q.signal) << program.output();
    ExpectStoppedThroughTheQuitPath(program, q.name);
    if (inGame) {
      EXPECT_EQ(LastEvent(folder.path() / "data"), "Event_GameRunTime");
    }
  }
}

// Sent before main runs, kept pending by a blocked mask, the signal reaches
// the program at its first instruction: it is the quit of a run that has not
// yet begun, not the end of the process.
TEST(DesktopSignals, ASignalAtTheFirstInstructionOfMainIsAQuit) {
  for (const Quitting q : kQuitting) {
    SCOPED_TRACE(q.name);
    TempFolder folder;
    SpawnedProgram program({"--data", (folder.path() / "data").string()}, {.blocked = {q.signal}});
    ASSERT_TRUE(program.started());
    program.Signal(q.signal);
    EXPECT_EQ(program.Wait(seconds(60)), 128 + q.signal) << program.output();
    ExpectStoppedThroughTheQuitPath(program, q.name);
    EXPECT_NE(program.output().find("game time: 0.017 s in 1 frames"), std::string::npos)
        << "the first frame is the last: " << program.output();
  }
}

// Signals keep coming, from a few milliseconds after the first, while its
// quit runs and while the process exits: each waits for it.
TEST(DesktopSignals, LaterSignalsWaitForTheQuitTheFirstBegan) {
  struct Case {
    Quitting first;
    int then;  // sent again at each interval until the process has ended
    milliseconds every;
  };
  for (const Case c : {Case{{SIGTERM, "SIGTERM"}, SIGTERM, milliseconds(5)},
                       Case{{SIGHUP, "SIGHUP"}, SIGINT, milliseconds(5)},
                       Case{{SIGINT, "SIGINT"}, SIGQUIT, milliseconds(20)}}) {
    SCOPED_TRACE(c.first.name);
    TempFolder folder;
    SpawnedProgram program({"--realtime", "--seconds", "120", "--data", (folder.path() / "data").string()});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.WaitFor("scene loaded: GameScene", seconds(60))) << program.output();
    program.Signal(c.first.signal);
    EXPECT_EQ(program.Wait(seconds(30), c.then, c.every), 128 + c.first.signal) << program.output();
    ExpectStoppedThroughTheQuitPath(program, c.first.name);
    EXPECT_EQ(LastEvent(folder.path() / "data"), "Event_GameRunTime");
  }
}

// `| head -1`: the reader goes away, the writes fail, and the run plays its
// time to the end through the quit path as it would have.
TEST(DesktopSignals, AClosedStandardOutputStopsThePrintingNotTheGame) {
  for (const char* closeAfter : {"desktop edition: data in", "scene loaded: GameScene"}) {
    SCOPED_TRACE(closeAfter);
    TempFolder folder;
    SpawnedProgram program({"--realtime", "--seconds", "6", "--data", (folder.path() / "data").string()});
    ASSERT_TRUE(program.started());
    ASSERT_TRUE(program.WaitFor(closeAfter, seconds(60))) << program.output();
    program.CloseOutput();
    EXPECT_EQ(program.Wait(seconds(60)), 0) << program.errors();
    EXPECT_EQ(LastEvent(folder.path() / "data"), "Event_GameRunTime");
  }
}

// `shooter ... >&- 2>&-` as a pipe: nothing can be printed from the first
// line on, and each run still ends as it would have, through each way out.
TEST(DesktopSignals, OutputsClosedFromTheStartEndEachRunAsItWouldHaveEnded) {
  TempFolder folder;
  std::ofstream(folder.path() / "file") << "x";
  struct Case {
    const char* what;
    std::vector<std::string> args;
    int status;
  };
  const std::vector<Case> cases{
      {"the help", {"--help"}, 0},
      {"a wrong option", {"--seconds", "soon"}, 1},
      {"a refused folder", {"--data", (folder.path() / "file").string()}, 2},
      {"a run", {"--seconds", "5", "--data", (folder.path() / "data").string()}, 0},
      {"a played level", {"--play", "--levels", "1", "--fps", "20", "--data", (folder.path() / "play").string()}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SpawnedProgram program(c.args, {.noReader = true});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.Wait(seconds(240)), c.status);
  }
  EXPECT_EQ(LastEvent(folder.path() / "data"), "Event_GameRunTime");
}

}  // namespace
}  // namespace apptest
