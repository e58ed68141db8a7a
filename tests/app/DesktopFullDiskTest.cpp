// The built desktop edition on a full disk, made with a file-size limit on
// its process: whatever of its store or analytics could not be written, its
// summary says so and its exit status tells it, every analytics event of the
// run is either in the file, whole, or counted as lost there, and a good store
// is never taken for a damaged one.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "engine/core/Json.h"
#include "engine/platform/PrefsStore.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The lines of the analytics file; every one must be a whole event, the
// last ended too, however the limit cut the writes short.
int Lines(const fs::path& file) {
  std::ifstream in(file);
  const std::string text(std::istreambuf_iterator<char>(in), {});
  EXPECT_TRUE(text.empty() || text.back() == '\n') << "part of an event is left at the end";
  std::istringstream lines(text);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_TRUE(engine::ParseJson(line).has_value()) << "line " << count + 1 << ": " << line;
  return count;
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
// grow beyond it, and once the output shows `when` the limit becomes `then`.
Played Play(const fs::path& folder, std::optional<rlim_t> limit, const char* when = nullptr, rlim_t then = 0) {
  SpawnedProgram program({"--play", "--levels", "3", "--data", (folder / "data").string()},
                         {.fileSizeLimit = limit});
  Played played;
  if (!program.started()) return played;
  if (when) {
    EXPECT_TRUE(program.WaitFor(when, seconds(120)));
    const rlimit changed{then, RLIM_INFINITY};
    EXPECT_EQ(prlimit(program.pid(), RLIMIT_FSIZE, &changed, nullptr), 0);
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
  const int reached = engine::PrefsStore(roomy.path() / "data" / "prefs.sqlite").GetInt("levelIndex", -1);
  ASSERT_EQ(reached, 3);

  // A store whose journal fills what room there is empties it into the file
  // and goes on; one that has no room for even that loses what it could not write.
  struct Case {
    const char* what;
    rlim_t limit;
    const char* when;  // once the output shows it, the limit becomes `then`
    rlim_t then;
    const char* prefsNote;  // empty: none
  };
  for (const Case c : {
           Case{"no room for the store nor for all analytics", 4 << 10, nullptr, 0, "(preferences were not saved)"},
           Case{"no room for the store", 24 << 10, nullptr, 0, "(preferences were not saved)"},
           Case{"the store's journal fills up early", 40 << 10, nullptr, 0, ""},
           Case{"the store's journal fills up later", 256 << 10, nullptr, 0, ""},
           Case{"the store fills up, then there is room again", 40 << 10, "preferences: write failed", RLIM_INFINITY,
                ""},
           Case{"the disk fills up in the second level", 1 << 30, "level 2: map", 4 << 10,
                "(preferences were not saved: a write failed"},
       }) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const Played run = Play(folder.path(), c.limit, c.when, c.then);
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
      EXPECT_EQ(engine::PrefsStore(folder.path() / "data" / "prefs.sqlite").GetInt("levelIndex", -1), reached);
    }
    if (c.limit >= 32 << 10) {  // room for the store's shared memory: it opened for writing, then ran out
      EXPECT_NE(run.err.find("preferences: write failed"), std::string::npos) << run.err;
    }
    EXPECT_NE(run.out.find("levels played: 3 of 3"), std::string::npos) << "the game went on";
  }
}

// Under a limit as a shell's `ulimit -f` sets it, SIGXFSZ at its default, the
// write at the limit fails instead of ending the process: the run ends by
// itself with its summary, its status 5 exactly when the summary tells of a
// loss. A played folder whose analytics were emptied, so that the store and
// the stream both meet the limit.
TEST(DesktopFullDisk, AShellsFileSizeLimitFailsWritesAndEndsNoRun) {
  const TempFolder played;
  {
    SpawnedProgram first({"--play", "--levels", "1", "--data", (played.path() / "data").string()});
    ASSERT_TRUE(first.started());
    ASSERT_EQ(first.Wait(seconds(300)), 0) << first.errors();
  }
  for (const rlim_t limit : {rlim_t{4} << 10, rlim_t{16} << 10, rlim_t{64} << 10, rlim_t{256} << 10}) {
    SCOPED_TRACE(limit);
    const TempFolder folder;
    const fs::path data = folder.path() / "data";
    fs::copy(played.path() / "data", data, fs::copy_options::recursive);
    std::ofstream(data / "analytics.jsonl", std::ios::trunc).close();
    for (const int seed : {3, 8}) {
      SpawnedProgram run({"--play", "--levels", "1", "--data", data.string(), "--seed", std::to_string(seed)},
                         {.fileSizeLimit = limit});
      ASSERT_TRUE(run.started());
      const int status = run.Wait(seconds(300));
      ASSERT_TRUE(status == 0 || status == static_cast<int>(DesktopExit::DataNotSaved))
          << "status " << status << "\n" << run.errors();
      EXPECT_NE(run.output().find("summary:\n"), std::string::npos) << run.output();
      EXPECT_NE(run.output().find("levels played: 1 of 1"), std::string::npos) << run.output();
      // The summary's data and analytics lines carry a note only of a loss.
      const bool lossTold = std::regex_search(run.output(), std::regex("\n  (data|analytics): [^\n(]*\\("));
      EXPECT_EQ(status == static_cast<int>(DesktopExit::DataNotSaved), lossTold) << run.output();
    }
  }
}

// The events telling of a stored change among the lines of the analytics file from `from` on.
std::vector<std::string> StoredChangeEvents(const fs::path& file, std::uintmax_t from) {
  std::ifstream in(file);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<std::string> told;
  for (std::string line; std::getline(in, line);) {
    const std::optional<engine::Json> event = engine::ParseJson(line);
    const std::string name = event ? event->value("event", "") : "";
    for (const char* changed : {"gt_get_coins", "gt_cost_coins", "gt_get_equ", "gt_equ_growup", "gt_talent"})
      if (name == changed) told.push_back(name);
  }
  return told;
}

// A good store met on a full disk is read if it can be and left as it is,
// its latest changes read from its journal too (the last run was killed):
// the run plays on from it, never from a new player's values, and the next
// run with room goes on from it. Read-only, the store keeps no change, so
// no event tells of one: each is held and counted as lost.
TEST(DesktopFullDisk, AGoodStoreIsNeverMovedAsideForWantOfRoom) {
  struct Case {
    const char* what;
    bool killed;  // the first run is killed once its first level is won
    rlim_t limit;
  };
  for (const Case c : {
           Case{"a store closed cleanly, no room to open it", false, 4 << 10},
           Case{"a store closed cleanly, no room for its shared memory", false, 16 << 10},
           Case{"a store whose changes are in its journal, no room to open it", true, 4 << 10},
           Case{"a store whose changes are in its journal, no room for its shared memory", true, 16 << 10},
       }) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const fs::path data = folder.path() / "data";
    {
      SpawnedProgram first({"--play", "--levels", c.killed ? "3" : "1", "--data", data.string()});
      ASSERT_TRUE(first.started());
      if (c.killed) {
        ASSERT_TRUE(first.WaitFor("level 2: map", seconds(120)));
        first.Signal(SIGKILL);
      }
      first.Wait(seconds(300));
    }
    // What the store held, read from a copy so the store itself stays as the run left it.
    fs::copy(data, folder.path() / "copy");
    const int reached = engine::PrefsStore(folder.path() / "copy" / "prefs.sqlite").GetInt("levelIndex", -1);
    ASSERT_GE(reached, 1);

    const std::uintmax_t told = fs::file_size(data / "analytics.jsonl");
    SpawnedProgram full({"--play", "--levels", "1", "--data", data.string()}, {.fileSizeLimit = c.limit});
    ASSERT_TRUE(full.started());
    EXPECT_EQ(full.Wait(seconds(300)), static_cast<int>(DesktopExit::DataNotSaved)) << full.errors();
    EXPECT_NE(full.output().find("level " + std::to_string(reached + 1) + ": map"), std::string::npos)
        << "played from the store's level, not a new player's: " << full.output();
    EXPECT_GT(Counted(full.output(), "events were lost with the preference changes they waited for"), 0)
        << full.output();
    EXPECT_EQ(StoredChangeEvents(data / "analytics.jsonl", told), std::vector<std::string>{});
    EXPECT_EQ((full.output() + full.errors()).find("damaged"), std::string::npos) << full.errors();
    for (const auto& entry : fs::directory_iterator(data))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
    EXPECT_NE(full.output().find("levels played: 1 of 1"), std::string::npos) << "the game went on";
    EXPECT_EQ(engine::PrefsStore(data / "prefs.sqlite").GetInt("levelIndex", -1), reached);
  }
}

}  // namespace
}  // namespace apptest
