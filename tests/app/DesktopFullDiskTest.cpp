// The built desktop edition on a full disk, made with a file-size limit on
// its process: whatever of its store or analytics could not be written, its
// summary says so and its exit status tells it, and every analytics event of
// the run is either in the file or counted as lost there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <string>

#include "app/DesktopOptions.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// Whole lines: a write cut short by the limit may leave part of one.
int Lines(const fs::path& file) {
  std::ifstream in(file);
  return static_cast<int>(std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// The number before the text in the summary, or 0.
int Counted(const std::string& out, const std::string& text) {
  std::smatch match;
  return std::regex_search(out, match, std::regex("(\\d+) " + text)) ? std::stoi(match[1]) : 0;
}

struct Played {
  int status = -1;
  std::string out, err;
  int inFile = 0;  // lines in the analytics file
};

// Three levels played, as the campaign plays them; with `limit`, no file may
// grow beyond it, and `room` lifts the limit once the store has failed.
Played Play(const fs::path& folder, std::optional<rlim_t> limit, bool room = false) {
  SpawnedProgram program({"--play", "--levels", "3", "--data", (folder / "data").string()},
                         {.fileSizeLimit = limit});
  Played played;
  if (!program.started()) return played;
  if (room) {
    EXPECT_TRUE(program.WaitFor("preferences: write failed", seconds(120)));
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    EXPECT_EQ(prlimit(program.pid(), RLIMIT_FSIZE, &unlimited, nullptr), 0);
  }
  played.status = program.Wait(seconds(300));
  played.out = program.output();
  played.err = program.errors();
  played.inFile = Lines(folder / "data" / "analytics.jsonl");
  return played;
}

TEST(DesktopFullDisk, WhatCouldNotBeWrittenIsSaidAndNoEventGoesUnaccounted) {
  const TempFolder roomy;
  const Played whole = Play(roomy.path(), std::nullopt);
  ASSERT_EQ(whole.status, 0) << whole.err;
  ASSERT_GT(whole.inFile, 20);
  EXPECT_EQ(whole.out.find("were not saved"), std::string::npos);

  struct Case {
    const char* what;
    rlim_t limit;
    bool room;  // the limit is lifted once the store has failed
    const char* prefsNote;  // empty: none
  };
  for (const Case c : {
           Case{"no room for the store nor for all analytics", 4 << 10, false, "(preferences were not saved)"},
           Case{"no room for the store", 24 << 10, false, "(preferences were not saved)"},
           Case{"the store fills up early", 40 << 10, false, "(preferences were not saved: a write failed"},
           Case{"the store fills up later", 256 << 10, false, "(preferences were not saved: a write failed"},
           Case{"the store fills up, then there is room again", 40 << 10, true, ""},
       }) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const Played run = Play(folder.path(), c.limit, c.room);
    const int refused = Counted(run.out, "events could not be written to it");
    const int held = Counted(run.out, "events were lost with the preference changes they waited for");
    EXPECT_EQ(run.inFile + refused + held, whole.inFile) << run.out;
    const std::string dataLine = "  data: " + (folder.path() / "data").string();
    if (*c.prefsNote) {
      EXPECT_EQ(run.status, static_cast<int>(DesktopExit::DataNotSaved)) << run.err;
      EXPECT_NE(run.out.find(dataLine + " " + c.prefsNote), std::string::npos) << run.out;
      EXPECT_NE(run.err.find("error: the run's data in " + (folder.path() / "data").string() + " was not all written"),
                std::string::npos)
          << run.err;
    } else {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_NE(run.out.find(dataLine + "\n"), std::string::npos) << run.out;
      EXPECT_EQ(run.inFile, whole.inFile) << "the events held back went out with the store's next commit";
    }
    EXPECT_NE(run.out.find("levels played: 3 of 3"), std::string::npos) << "the game went on";
  }
}

}  // namespace
}  // namespace apptest
