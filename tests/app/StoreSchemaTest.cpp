// A store from outside (a save copied, shared or restored) run by the real
// program: whatever its schema holds beyond the game's own table never runs,
// the file is set aside with a warning naming what it held, and the progress
// in its rows is kept. And the store's waits: a lock another process holds
// on it, or a long statement, never keeps a quit request waiting.
#include <fcntl.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;
using Clock = std::chrono::steady_clock;

void Exec(const fs::path& store, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(store.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

// The store's objects, one "type name" each.
std::vector<std::string> Schema(const fs::path& store) {
  sqlite3* db = nullptr;
  std::vector<std::string> objects;
  if (sqlite3_open_v2(store.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db, "SELECT type || ' ' || name FROM sqlite_schema ORDER BY 1", -1, &rows, nullptr);
    while (sqlite3_step(rows) == SQLITE_ROW) objects.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(rows, 0)));
    sqlite3_finalize(rows);
  }
  sqlite3_close(db);
  return objects;
}

// The line of the summary that tells the progress: the level and the balances.
std::string HomeScreen(const std::string& output) {
  const size_t start = output.find("  home screen: ");
  return start == std::string::npos ? "" : output.substr(start, output.find('\n', start) - start);
}

// A store with the game's table at level 3 with 4321 coins, then one run of the game on it.
fs::path Played(const TempFolder& folder) {
  const fs::path data = folder.path() / "played";
  fs::create_directories(data);
  Exec(data / "prefs.sqlite",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
       "INSERT INTO prefs VALUES('levelIndex', 1, 2), ('coin', 1, 4321);");
  SpawnedProgram first({"--seconds", "20", "--data", data.string()});
  EXPECT_EQ(first.Wait(seconds(300)), 0) << first.errors();
  return data;
}

TEST(StoreSchema, WhatAStoreHoldsBeyondTheGamesTableNeverRunsAndItsProgressIsKept) {
  const TempFolder folder;
  const fs::path played = Played(folder);
  const fs::path plain = folder.path() / "plain";
  fs::copy(played, plain, fs::copy_options::recursive);
  SpawnedProgram reference({"--seconds", "20", "--data", plain.string()});
  ASSERT_EQ(reference.Wait(seconds(300)), 0) << reference.errors();
  const std::string home = HomeScreen(reference.output());
  ASSERT_NE(home.find("level 3 "), std::string::npos) << reference.output();
  ASSERT_NE(home.find("4321 coins"), std::string::npos) << reference.output();
  const std::vector<std::string> gameSchema = Schema(plain / "prefs.sqlite");
  ASSERT_EQ(gameSchema, (std::vector<std::string>{"index sqlite_autoindex_prefs_1", "table prefs"}));

  struct Case {
    const char* what;
    std::string sql;
    std::string named;  // as the warning names it
    std::string object;  // as the file set aside still holds it
  };
  const std::vector<Case> cases{
      {"a trigger that never ends",
       "CREATE TRIGGER spin AFTER UPDATE ON prefs BEGIN SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION "
       "ALL SELECT x+1 FROM c) SELECT x FROM c); END;",
       "trigger \"spin\"", "trigger spin"},
      {"a trigger of three gigabytes",
       "CREATE TRIGGER big AFTER UPDATE ON prefs BEGIN SELECT length(zeroblob(999999990)||'x') + "
       "length(zeroblob(999999990)||'y') + length(zeroblob(999999990)||'z'); END;",
       "trigger \"big\"", "trigger big"},
      {"a view", "CREATE VIEW everything AS SELECT key, length(zeroblob(999999990)) FROM prefs;", "view \"everything\"",
       "view everything"},
      {"a generated column",
       "ALTER TABLE prefs RENAME TO old; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
       "value, doubled AS (kind * 2) STORED); INSERT INTO prefs(key, kind, value) SELECT key, kind, value FROM old; "
       "DROP TABLE old;",
       "table \"prefs\" of another layout", "table prefs"},
      {"another table", "CREATE TABLE notes(text); INSERT INTO notes VALUES('kept');", "table \"notes\"",
       "table notes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = folder.path() / c.what;
    fs::copy(played, data, fs::copy_options::recursive);
    Exec(data / "prefs.sqlite", c.sql);
    const Clock::time_point start = Clock::now();
    SpawnedProgram run({"--seconds", "20", "--data", data.string()});
    ASSERT_EQ(run.Wait(seconds(120)), 0) << run.errors();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    EXPECT_LT(took, 2 * std::max(1.0, reference.cpuSeconds()) + 30) << "nothing of the file's own ran";
    EXPECT_LT(run.peakResidentBytes(), reference.peakResidentBytes() + (512ll << 20)) << "nothing of the file's own ran";
    EXPECT_NE(run.errors().find("holds what the game never makes (" + c.named), std::string::npos) << run.errors();
    EXPECT_EQ(HomeScreen(run.output()), home) << "the progress is kept\n" << run.output();
    EXPECT_EQ(Schema(data / "prefs.sqlite"), gameSchema);
    const std::vector<std::string> aside = Schema(data / "prefs.sqlite.damaged");
    EXPECT_NE(std::find(aside.begin(), aside.end(), c.object), aside.end()) << "set aside as it was";
  }
}

// A process of the same account that takes a shared lock on the byte of the
// journal's index that a writer locks, once the store has made the index,
// and holds it until it is killed.
class LockHolder {
 public:
  explicit LockHolder(const fs::path& index) {
    pid_ = fork();
    if (pid_ != 0) return;
    // Only async-signal-safe calls here.
    const timespec step{0, 1000000};
    for (;;) {
      const int fd = open(index.c_str(), O_RDONLY | O_CLOEXEC);
      unsigned char header[16] = {};
      // Byte 12 is set once the index is built: locked before, the store could not build it.
      if (fd >= 0 && pread(fd, header, sizeof header, 0) == sizeof header && header[12] == 1) {
        struct flock lock {};
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = 120;
        lock.l_len = 1;
        if (fcntl(fd, F_SETLK, &lock) == 0)
          for (;;) pause();
      }
      if (fd >= 0) close(fd);
      nanosleep(&step, nullptr);
    }
  }
  ~LockHolder() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Whether the lock is held now, as another process sees it.
  bool Holding(const fs::path& index) const {
    const int fd = open(index.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return false;
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 120;
    lock.l_len = 1;
    const bool held = fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK && lock.l_pid == pid_;
    close(fd);
    return held;
  }

 private:
  pid_t pid_ = -1;
};

bool WaitUntil(const std::function<bool()>& done, seconds limit) {
  const Clock::time_point end = Clock::now() + limit;
  while (!done() && Clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  return done();
}

void ExpectSummaryOfSigterm(const SpawnedProgram& run) {
  EXPECT_NE(run.output().find("summary:\n"), std::string::npos) << run.output();
  EXPECT_NE(run.output().find("  stopped by SIGTERM\n"), std::string::npos) << run.output();
}

// Every write of the store waits for the lock another process holds: the
// run ends by itself soon all the same, saying the changes were not saved,
// and a SIGTERM at any moment, in the start-up or in the game, is answered
// within about a second with the run's summary.
TEST(StoreSchema, ALockAnotherProcessHoldsOnTheStoreKeepsNoRunAndNoQuitWaiting) {
  const TempFolder folder;
  const fs::path played = Played(folder);
  struct Case {
    const char* what;
    const char* signalAfter;  // printed before the SIGTERM is sent; none for a run that ends by itself
    std::vector<std::string> args;
  };
  const std::vector<Case> cases{
      {"a run that ends by itself", nullptr, {"--seconds", "5"}},
      {"a SIGTERM in the start-up", "desktop edition: data in", {"--realtime", "--seconds", "120"}},
      {"a SIGTERM in the game", "scene loaded: GameScene", {"--realtime", "--seconds", "120"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path data = folder.path() / c.what;
    fs::copy(played, data, fs::copy_options::recursive);
    const fs::path index = data / "prefs.sqlite-shm";
    // An index an earlier run left is rebuilt, which the lock would keep out: the lock is on the one this run builds.
    fs::remove(index);
    const LockHolder holder(index);
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data", data.string()});
    const Clock::time_point start = Clock::now();
    SpawnedProgram run(args);
    ASSERT_TRUE(WaitUntil([&] { return holder.Holding(index); }, seconds(60)));
    if (!c.signalAfter) {
      EXPECT_EQ(run.Wait(seconds(120)), 5) << run.errors();
      // Each read SQLite begins under the lock retries for up to about 10 s of its own before it fails.
      EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 60) << run.output();
      EXPECT_NE(run.output().find("(preferences were not saved"), std::string::npos) << run.output();
      continue;
    }
    ASSERT_TRUE(run.WaitFor(c.signalAfter, seconds(120))) << run.output() << run.errors();
    const Clock::time_point sent = Clock::now();
    run.Signal(SIGTERM);
    ASSERT_EQ(run.Wait(seconds(120)), 128 + SIGTERM) << run.errors();
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 2.0) << run.output() << run.errors();
    ExpectSummaryOfSigterm(run);
  }
}

// A store of millions of rows takes seconds to check and read: a SIGTERM
// inside it is answered within about a second, and the file is left whole.
TEST(StoreSchema, ASigtermInsideALongStatementOfTheStoreIsAnsweredAtOnce) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  constexpr int kRows = 2000000;
  Exec(data / "prefs.sqlite",
       "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
       "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
           std::to_string(kRows) +
           ") INSERT INTO prefs SELECT printf('row%09d', i), 1, i FROM n;"
           "INSERT INTO prefs VALUES('levelIndex', 1, 2);");
  SpawnedProgram run({"--realtime", "--seconds", "120", "--data", data.string()});
  // The store is opened before the run prints its first line.
  ASSERT_FALSE(run.WaitFor("desktop edition:", seconds(1))) << "still opening the store";
  const Clock::time_point sent = Clock::now();
  run.Signal(SIGTERM);
  ASSERT_EQ(run.Wait(seconds(300)), 128 + SIGTERM) << run.errors();
  EXPECT_LT(std::chrono::duration<double>(Clock::now() - sent).count(), 2.0) << run.output() << run.errors();
  ExpectSummaryOfSigterm(run);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
  sqlite3_stmt* count = nullptr;
  sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &count, nullptr);
  ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
  EXPECT_GE(sqlite3_column_int(count, 0), kRows + 1) << "every row is kept";
  sqlite3_finalize(count);
  sqlite3_close(db);
}

}  // namespace
}  // namespace apptest
