/*
 * Drives PrefsStore against real SQLite files in a temporary folder and checks what its getters
 * return, what reaches the file and what is logged. A test changes a store, then reads the same
 * path through a new store or through Query, so that a value held only in memory cannot pass for a
 * saved one. Crashes and full disks are played out in a forked child that leaves with _exit. The
 * child reports through its exit status and the file it leaves, and the parent makes the
 * assertions. Scopes matter throughout, because destroying a store closes it and writes what still
 * waits.
 */
#include "engine/platform/PrefsStore.h"

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {
namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own folder. Tests
// that loop over several cases have to empty that folder themselves.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetEchoToStderr(false); }

  std::filesystem::path file() const { return folder_.path() / "prefs.db"; }
  // Each call makes another store on the same path. If an earlier one is still alive, both are
  // open on the file at once.
  std::unique_ptr<PrefsStore> Open() const { return std::make_unique<PrefsStore>(file()); }
  void WriteFile(const std::filesystem::path& path, const std::string& text) const {
    // The unnamed stream truncates the file and is closed at the end of this statement, so the
    // whole text is in place when the function returns.
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string ReadFile(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A second connection to the file, as another process would see it.
  std::string Query(const std::string& sql) const {
    // Gives the first column of the first row as text. A failed open, a failed prepare and a query
    // without rows all give an empty string, so "" in an expectation means that nothing was found.
    // The first column must not be NULL, because SQLite returns a null pointer for it.
    sqlite3* db = nullptr;
    sqlite3_open_v2(file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW) {
      result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // The text belongs to the statement and had to be copied before this. The statement goes
    // before the connection, because sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
  }

  TempFolder folder_;
};

TEST_F(PrefsStoreTest, TypedValuesRoundTrip) {
  auto store = Open();
  EXPECT_TRUE(store->persistent());
  // The default passed to the getter, 7, is not among the values, so a lost value cannot look like
  // a stored one.
  for (const std::int32_t value : {0, -1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}) {
    store->SetInt("int", value);
    EXPECT_EQ(store->GetInt("int", 7), value);
  }
  // The comparison is exact. The list includes -0.1f, which has no exact binary form, and the
  // smallest and largest magnitudes, so rounding on the way through would show.
  for (const float value : {30.5f, -0.1f, 1.f, std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                            std::numeric_limits<float>::lowest()}) {
    store->SetFloat("float", value);
    EXPECT_EQ(store->GetFloat("float", 7.f), value);
  }
  // A float that is not finite is never handed out, from memory or from the file.
  for (const float value : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
    store->SetFloat("float", value);
    EXPECT_EQ(store->GetFloat("float", 7.f), 7.f);
    EXPECT_EQ(PrefsStore(file()).GetFloat("float", 7.f), 7.f);
  }
  // The explicit length 10 keeps the zero byte and what follows it; without it the string would
  // end at "nul". The empty string must come back as itself and not as the default, since it is a
  // stored value.
  for (const std::string& value : {std::string(), std::string("text"), std::string("nul\0inside", 10), std::string(100000, 'x')}) {
    store->SetString("string", value);
    EXPECT_EQ(store->GetString("string", "default"), value);
  }
}

TEST_F(PrefsStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
  LogCapture capture;
  auto store = Open();
  EXPECT_EQ(store->GetInt("missing", 3), 3);
  EXPECT_EQ(store->GetString("missing", "d"), "d");
  EXPECT_FALSE(store->HasKey("missing"));

  store->SetInt("key", 5);
  EXPECT_EQ(store->GetFloat("key", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("key", "d"), "d");
  store->SetString("key", "12");
  EXPECT_EQ(store->GetInt("key", 3), 3);
  store->SetFloat("key", 1.f);
  EXPECT_EQ(store->GetInt("key", 3), 3);
  EXPECT_EQ(store->GetFloat("key"), 1.f);
  EXPECT_TRUE(store->HasKey("key"));
  // Said once per stored value, naming the key; a missing key is no fault.
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(capture.Contains(LogLevel::Warning, "\"key\" holds a value of another kind"));
}

TEST_F(PrefsStoreTest, DeleteKeyAndDeleteAll) {
  auto store = Open();
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_EQ(store->GetString("b"), "two");
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("b"));
  // An emptied store must go on taking writes, including for a key that was deleted before.
  store->SetInt("a", 3);
  EXPECT_EQ(store->GetInt("a"), 3);
}

TEST_F(PrefsStoreTest, ValuesSurviveCloseAndReopenInWalMode) {
  {
    auto store = Open();
    store->SetInt("level", 12);
    store->SetFloat("volume", 0.75f);
    store->SetString("name", "player");
    store->Save();
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("level"), 12);
  EXPECT_EQ(store->GetFloat("volume"), 0.75f);
  EXPECT_EQ(store->GetString("name"), "player");
  // SQLite records WAL mode in the database file itself, so a separate connection reports it too.
  EXPECT_EQ(Query("PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsStoreTest, EveryChangeIsCommittedBeforeTheCallReturns) {
  // The fork comes before the parent opens a store, because an SQLite connection must not be
  // carried across a fork.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store(file());
    store.SetInt("coins", 250);
    // The same key goes from int to string and back, so each write has to replace the kind along
    // with the value.
    store.SetString("coins", "gone");
    store.SetInt("coins", 300);
    _exit(0);  // a crash: no destructor, no close
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  // The child never closed its store, so this open has to recover the changes from the write-ahead
  // journal. Only 300, the last of the three writes, is right.
  EXPECT_EQ(Open()->GetInt("coins"), 300);
}

// The observer hears of a change before it is written and again once another
// connection can read it; a store kept in memory commits nothing.
TEST_F(PrefsStoreTest, CommitObserverHearsEachChangeBeforeAndOnceCommitted) {
  auto store = Open();
  std::vector<std::string> heard;
  store->SetCommitObserver([&](bool committed, std::string_view key, const PrefsValue* value) {
    // Query opens its own connection while the store is in the middle of a change. In WAL mode it
    // reads the last committed state, which is how "begin" still sees the old value. The key is
    // pasted into the SQL, so the keys used here must not contain a quote.
    const std::string stored = Query(fmt::format("SELECT value FROM prefs WHERE key = '{}'", key));
    const auto* number = value ? std::get_if<std::int32_t>(value) : nullptr;
    const auto* text = value ? std::get_if<std::string>(value) : nullptr;
    const std::string written = number ? std::to_string(*number) : text ? *text : "none";
    heard.push_back(fmt::format("{} {}={} (file: {})", committed ? "done" : "begin", key, written, stored));
  });
  store->SetInt("coins", 5);
  store->SetInt("coins", 6);
  store->SetString("name", "hero");
  store->DeleteKey("coins");
  store->DeleteAll();
  // Setting 6 over 5 shows the order: "begin" finds 5 in the file and "done" finds 6. A deletion
  // passes no value, hence "none". DeleteAll passes an empty key as well, so its lookup finds no
  // row either time.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "begin coins=5 (file: )", "done coins=5 (file: 5)", "begin coins=6 (file: 5)",
                       "done coins=6 (file: 6)", "begin name=hero (file: )", "done name=hero (file: hero)",
                       "begin coins=none (file: 6)", "done coins=none (file: )", "begin =none (file: )",
                       "done =none (file: )"}));

  // A folder where the database should be cannot be opened as one, which forces the store into
  // memory.
  std::filesystem::create_directory(folder_.path() / "folder");
  PrefsStore memory(folder_.path() / "folder");
  int calls = 0;
  memory.SetCommitObserver([&](bool, std::string_view, const PrefsValue*) { ++calls; });
  memory.SetInt("coins", 1);
  EXPECT_EQ(calls, 0);
}

TEST_F(PrefsStoreTest, KeysAreTakenLiterally) {
  const std::string keys[] = {"it's",   "\"quoted\"", "'; DROP TABLE prefs; --", "%_*", "ключ", "键🙂",
                              "",       "a",          std::string("a\0b", 3),    "A"};
  {
    auto store = Open();
    int n = 0;
    // All keys are written before any is read, so two keys treated as one would overwrite each
    // other. If "A" were folded into "a", reading "a" would give 9 instead of 7.
    for (const std::string& key : keys) store->SetInt(key, n++);
  }
  auto store = Open();
  int n = 0;
  for (const std::string& key : keys) EXPECT_EQ(store->GetInt(key, -1), n++) << key;
  // Deleting "a" must leave "a\0b" and "A" alone: the first would match if keys ended at a zero
  // byte, the second if case were ignored.
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_TRUE(store->HasKey(std::string("a\0b", 3)));
  EXPECT_TRUE(store->HasKey("A"));
}

TEST_F(PrefsStoreTest, DamagedFileIsMovedAsideAndTheStoreStartsEmpty) {
  const std::string garbage = "this is not a preferences store, just some text long enough to be read";
  // The second round damages the store that the first one made. The name prefs.db.damaged is taken
  // by then, so the file must go to the next free name and not replace the earlier one.
  for (const char* aside : {"prefs.db.damaged", "prefs.db.damaged.1"}) {
    WriteFile(file(), garbage);
    LogCapture capture;
    auto store = Open();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "damaged"));
    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->HasKey("anything"));
    EXPECT_EQ(ReadFile(folder_.path() / aside), garbage) << aside;
    store->SetInt("fresh", 1);
  }
  EXPECT_EQ(Open()->GetInt("fresh"), 1);
}

TEST_F(PrefsStoreTest, JournalOfADamagedFileIsNotReplayedIntoTheNewStore) {
  // The unnamed store closes at the end of the statement, which moves its change out of the
  // journal and into the main file.
  Open()->SetString("kept", "in the file");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    PrefsStore store(file());
    store.SetString("old", "value");
    _exit(0);  // leaves the change in the write-ahead journal only
  }
  waitpid(child, nullptr, 0);
  ASSERT_TRUE(std::filesystem::exists(folder_.path() / "prefs.db-wal"));
  // Only the main file is overwritten. The journal beside it is still whole and holds "old", so it
  // could be replayed into a new database of the same name.
  WriteFile(file(), std::string(8192, 'x'));

  LogCapture capture;
  {
    auto store = Open();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "damaged"));
    EXPECT_FALSE(store->HasKey("old"));
    // SQLite finds a journal by the database's name, so it has to move aside together with its
    // file.
    EXPECT_TRUE(std::filesystem::exists(folder_.path() / "prefs.db.damaged-wal"));
    store->SetInt("fresh", 1);
  }
  auto store = Open();
  EXPECT_EQ(store->GetInt("fresh"), 1);
  EXPECT_FALSE(store->HasKey("old"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 0);
}

TEST_F(PrefsStoreTest, DatabaseOfAnotherLayoutIsMovedAside) {
  // This file is a sound SQLite database with a table of the expected name but other columns, so
  // checking the file format alone would not reject it.
  sqlite3* db = nullptr;
  sqlite3_open(file().c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES('x', 'y')", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  auto store = Open();
  EXPECT_TRUE(store->persistent());
  store->SetString("key", "value");
  EXPECT_EQ(store->GetString("key"), "value");
  EXPECT_TRUE(std::filesystem::exists(folder_.path() / "prefs.db.damaged"));
}

// A file that can be read but not written: its values are used, changes are
// kept for the session (reads give what was written), it says so once, and
// the file is left as it was.
TEST_F(PrefsStoreTest, AStoreThatCannotBeWrittenKeepsItsValuesAndTheSessionsChanges) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    fs::perms folder;
    fs::perms file;
  };
  // The two cases block writing in different ways. In WAL mode SQLite needs to create files beside
  // the database, so a folder that cannot be written stops it even when the file itself allows
  // writing.
  const Case cases[] = {
      {"read-only file", fs::perms::all, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read},
      {"unwritable folder", fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec,
       fs::perms::all},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(folder_.path());
    fs::create_directory(folder_.path());
    {
      auto store = Open();
      store->SetInt("coins", 100);
      store->SetString("name", "player");
    }
    // The store is the user's own, as a user's data folder holds it; only its mode bits bind.
    if (geteuid() == 0) {
      for (const fs::path& owned : {folder_.path(), file()}) {
        ASSERT_EQ(chown(owned.c_str(), 65534, 65534), 0);
      }
    }
    fs::permissions(file(), c.file);
    fs::permissions(folder_.path(), c.folder);
    // Root is not bound by mode bits, so the store has to be used without privileges for the case
    // to mean anything. What it saw comes back as one string and is compared outside.
    const std::string seen = testsupport::RunUnprivileged([this] {
      LogCapture capture;
      PrefsStore store(file());
      const int before = store.GetInt("coins");
      store.SetInt("coins", 150);
      store.SetString("level", "3");
      store.DeleteKey("name");
      int notices = 0;
      for (const LogLine& line : capture.lines())
        if (line.text.find("will not be saved") != std::string::npos) ++notices;
      return fmt::format("persistent={} before={} after={} level={} name={} notices={} errors={}",
                         store.persistent(), before, store.GetInt("coins"), store.GetString("level"),
                         store.HasKey("name"), notices, capture.Count(LogLevel::Error));
    });
    // Coins reads 100 from the file and 150 after the change in memory, and the deleted name is
    // gone for this session. Three changes give a single notice.
    EXPECT_EQ(seen, "persistent=false before=100 after=150 level=3 name=false notices=1 errors=0");
    // The folder needs its write permission back before the next case, or the end of the test, can
    // remove what is in it.
    fs::permissions(folder_.path(), fs::perms::owner_all);
    if (geteuid() == 0) {
      ASSERT_EQ(chown(folder_.path().c_str(), 0, 0), 0);
      for (const fs::directory_entry& entry : fs::directory_iterator(folder_.path())) {
        ASSERT_EQ(chown(entry.path().c_str(), 0, 0), 0);
      }
    }
    auto store = Open();
    // A new store sees the values from before the session, so none of its three changes reached
    // the file.
    EXPECT_EQ(store->GetInt("coins"), 100);
    EXPECT_EQ(store->GetString("name"), "player");
    EXPECT_FALSE(store->HasKey("level"));
  }
}

TEST_F(PrefsStoreTest, UnusablePathFallsBackToMemory) {
  std::filesystem::create_directory(file());
  LogCapture capture;
  PrefsStore store(file());
  EXPECT_FALSE(store.persistent());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "memory"));
  store.SetInt("k", 4);
  EXPECT_EQ(store.GetInt("k"), 4);
  // Unlike a damaged file, a folder at this path is left in place and not moved aside.
  EXPECT_TRUE(std::filesystem::is_directory(file()));
}

// A store reached through a link is not followed: the session runs in
// memory and the file the link leads to, and its folder, stay untouched.
TEST_F(PrefsStoreTest, AStoreReachedThroughALinkIsNeverWritten) {
  const std::filesystem::path outside = folder_.path() / "outside";
  std::filesystem::create_directory(outside);
  { PrefsStore(outside / "real.db").SetInt("gem", 7); }
  // The unnamed store above is closed by now, so its journal has been folded in and real.db is
  // complete. These bytes are the reference for the comparison below.
  const std::string bytes = ReadFile(outside / "real.db");
  std::filesystem::create_symlink(outside / "real.db", file());
  {
    LogCapture capture;
    PrefsStore store(file());
    EXPECT_FALSE(store.persistent());
    EXPECT_FALSE(store.HasKey("gem"));
    store.SetInt("gem", 1000);
    EXPECT_EQ(store.GetInt("gem"), 1000);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "symbolic link"));
  }
  EXPECT_EQ(ReadFile(outside / "real.db"), bytes);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(outside)) names.push_back(entry.path().filename());
  // A journal left beside the real file, or a copy of it set aside, would appear here as a second
  // name.
  EXPECT_EQ(names, std::vector<std::string>{"real.db"});
  EXPECT_TRUE(std::filesystem::is_symlink(file()));
}

// A crash inside a batch keeps none of its changes; one after it keeps all.
TEST_F(PrefsStoreTest, ABatchReachesTheFileWhole) {
  for (const bool crashInside : {true, false}) {
    SCOPED_TRACE(crashInside ? "crash inside the batch" : "crash after it");
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directory(folder_.path());
    { PrefsStore(file()).SetInt("gem", 100); }
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      PrefsStore store(file());
      // Batches nest, and only the end of the outermost one commits. The child opens two, so the
      // first EndBatch leaves one open.
      store.BeginBatch();
      store.BeginBatch();
      store.SetInt("gem", 70);
      store.EndBatch();  // an inner batch commits nothing yet
      store.SetInt("weapon", 1);
      // Deleting and then setting a key in one batch must leave the later value, so a completed
      // batch ends with gem at 70.
      store.DeleteKey("gem");
      store.SetInt("gem", 70);
      if (!crashInside) store.EndBatch();
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    auto store = Open();
    // After a crash inside, gem is still the 100 written before the fork, although the inner batch
    // had ended with 70 set.
    EXPECT_EQ(store->GetInt("gem"), crashInside ? 100 : 70);
    EXPECT_EQ(store->HasKey("weapon"), !crashInside);
  }
}

// A full disk, made with a file-size limit: the failed change and the ones
// after it are kept, the file stays as it was, and they all land with the
// first write that succeeds again.
TEST_F(PrefsStoreTest, WritesAfterAFailedOneWaitForItAndLandTogether) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default this signal ends the process when a file would pass its size limit. Ignored, it
    // lets the write fail with an error that the store can handle.
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const auto fill = [&] {
      // The limit is the journal's present size, so a commit that has to lengthen the journal
      // fails. Only the soft limit is lowered, because a process without privileges could not
      // raise the hard one again.
      const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(file().string() + "-wal")), limit.rlim_max};
      setrlimit(RLIMIT_FSIZE, &full);
    };
    // Returning from this lambda destroys the store, and that is the step which writes "late".
    // Calling _exit from inside would skip it. Each failure has its own code, so the exit status
    // names the step that broke.
    const int code = [&] {
      LogCapture capture;
      PrefsStore store(file());
      int raised = 0;
      store.onSaveFailed.Add(&raised, [&raised] { ++raised; });
      store.SetInt("coin", 10);
      fill();
      store.SetString("weapons", std::string(20000, 'w'));
      store.SetInt("coin", 20);
      if (store.saving()) return 10;
      {
        // What another process sees now: the state before the failure.
        PrefsStore other(file());
        if (other.GetInt("coin") != 10 || other.HasKey("weapons")) return 11;
      }
      setrlimit(RLIMIT_FSIZE, &limit);
      store.SetInt("gem", 5);
      // The write of gem also brought in the waiting weapons and coin. The two changes made while
      // the disk was full raised one event and logged one error between them.
      if (!store.saving() || raised != 1 || capture.Count(LogLevel::Error) != 1) return 12;
      // Space returns with no change after it: closing the store writes what waits.
      fill();
      store.SetInt("late", 1);
      if (store.saving()) return 13;
      setrlimit(RLIMIT_FSIZE, &limit);
      return 0;
    }();
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  auto store = Open();
  // Coin is 20, the value set after the failed write, so waiting changes land with their latest
  // values.
  EXPECT_EQ(store->GetInt("coin"), 20);
  EXPECT_EQ(store->GetString("weapons").size(), 20000u);
  EXPECT_EQ(store->GetInt("gem"), 5);
  EXPECT_EQ(store->GetInt("late"), 1);
}

// Reports that wait for a commit which failed stay (what they tell of is
// still in memory) and go out, in order, with the commit that succeeds once
// there is room, made by the next change or by Save; until then they are
// counted as waiting.
TEST_F(PrefsStoreTest, ReportsWaitingForAFailedCommitGoOutWithTheNextOneThatSucceeds) {
  for (const bool bySave : {true, false}) {
    SCOPED_TRACE(bySave ? "Save" : "the next change");
    // The second round needs an empty folder, or the weapons saved by the first would satisfy the
    // last check by themselves.
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directory(folder_.path());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{};
      getrlimit(RLIMIT_FSIZE, &limit);
      const int code = [&] {
        PrefsStore store(file());
        std::vector<std::string> told;
        store.SetInt("coin", 10);
        const rlimit full{static_cast<rlim_t>(std::filesystem::file_size(file().string() + "-wal")), limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &full);
        store.BeginBatch();
        store.SetString("weapons", std::string(20000, 'w'));
        store.AfterCommit([&told] { told.push_back("bought"); });
        store.EndBatch();
        // This report is added outside a batch, but an earlier commit is still outstanding, so it
        // queues behind "bought" and does not run at once. The Save that follows fails too and
        // must drop neither, which leaves two waiting.
        store.AfterCommit([&told] { told.push_back("spent"); });
        store.Save();
        if (store.saving() || !told.empty() || store.waitingActions() != 2) return 10;
        setrlimit(RLIMIT_FSIZE, &limit);
        if (bySave)
          store.Save();
        else
          store.SetInt("gem", 5);
        if (!store.saving() || store.waitingActions() != 0) return 11;
        if (told != std::vector<std::string>{"bought", "spent"}) return 12;
        return 0;
      }();
      _exit(code);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Open()->GetString("weapons").size(), 20000u);
  }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A store from outside: what its schema holds beyond the game's table is
// never run, neither while its rows are read nor after; the file is set
// aside and the rows a getter reads are carried into the new store.
TEST_F(PrefsStoreTest, AStoreHoldingWhatTheStoreNeverMakesIsSetAsideWithItsRowsKept) {
  struct Case {
    const char* what;
    const char* sql;
    bool carried;
  };
  for (const Case& c : {
           Case{"a trigger", "CREATE TRIGGER t AFTER UPDATE ON prefs BEGIN INSERT INTO ran VALUES(1); END", true},
           Case{"a view", "CREATE VIEW v AS SELECT key FROM prefs", true},
           Case{"an index on an expression", "CREATE INDEX byLength ON prefs(length(value))", true},
           Case{"a column default", "ALTER TABLE prefs ADD COLUMN later DEFAULT 7", true},
           // A value the file computes is none the game wrote.
           Case{"a generated value",
                "ALTER TABLE prefs RENAME TO old; CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT "
                "NULL, stored, value AS (stored)); INSERT INTO prefs SELECT key, kind, value FROM old; DROP TABLE old",
                false},
       }) {
    SCOPED_TRACE(c.what);
    // The file set aside by the previous case must be gone, or this one would get a numbered name
    // and the check of prefs.db.damaged would read the wrong file.
    std::filesystem::remove_all(folder_.path());
    std::filesystem::create_directories(folder_.path());
    sqlite3* db = nullptr;
    sqlite3_open(file().c_str(), &db);
    // The table "ran" is a tally: the trigger would add a row to it each time it fired, so an
    // empty table at the end proves that it did not.
    const std::string sql = fmt::format(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value); CREATE TABLE ran(x);"
        "INSERT INTO prefs VALUES('coin', 1, 40), ('name', 3, 'kept'); {}",
        c.sql);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    LogCapture capture;
    {
      auto store = Open();
      EXPECT_TRUE(store->persistent());
      EXPECT_EQ(store->GetInt("coin"), c.carried ? 40 : 0);
      // Carried rows give 40 + 1 = 41. Where the value is computed by the file nothing is carried,
      // so the default 0 becomes 1.
      store->SetInt("coin", store->GetInt("coin") + 1);
    }
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "holds what the game never makes"));
    // The new file holds just the table and the index that SQLite makes for its text primary key.
    // The extra table, trigger, view and index stayed behind.
    EXPECT_EQ(Query("SELECT group_concat(type || ' ' || name) FROM sqlite_schema"),
              "table prefs,index sqlite_autoindex_prefs_1");
    EXPECT_EQ(Query("SELECT value FROM prefs WHERE key = 'coin'"), c.carried ? "41" : "1");
    EXPECT_EQ(Query("SELECT count(*) FROM prefs WHERE key = 'name'"), c.carried ? "1" : "0");
    sqlite3_open_v2((folder_.path() / "prefs.db.damaged").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* ran = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM ran", -1, &ran, nullptr);
    ASSERT_EQ(sqlite3_step(ran), SQLITE_ROW) << "set aside whole";
    EXPECT_EQ(sqlite3_column_int(ran, 0), 0) << "its trigger never ran";
    sqlite3_finalize(ran);
    sqlite3_close(db);
  }
}

// A key and value the file cannot hold are refused, never kept waiting in
// front of every later change.
TEST_F(PrefsStoreTest, AValueLongerThanARowMayHoldIsRefusedAndLaterChangesAreSaved) {
  LogCapture capture;
  {
    auto store = Open();
    store->SetString("name", "short");
    // The limit covers key and value together. This value fills it alone, so the four bytes of
    // "name" take it over, and the earlier value must stay.
    store->SetString("name", std::string(PrefsDatabase::kMaxRowBytes, 'x'));
    EXPECT_EQ(store->GetString("name"), "short");
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "more than a value may hold"));
    // With the four bytes of "near" this comes to exactly kMaxRowBytes, the largest size that is
    // accepted.
    store->SetString("near", std::string(PrefsDatabase::kMaxRowBytes - 4, 'y'));
    store->SetInt("coin", 3);
    EXPECT_TRUE(store->saving());
  }
  auto again = Open();
  EXPECT_EQ(again->GetString("name"), "short");
  EXPECT_EQ(again->GetString("near").size(), PrefsDatabase::kMaxRowBytes - 4);
  EXPECT_EQ(again->GetInt("coin"), 3);
}

// Another connection holds the file's write lock: a write waits for it a
// second at most, the changes after it wait for a later try without
// waiting on the lock again, the quit request ends the wait at once, and
// what waited lands once the lock is gone.
TEST_F(PrefsStoreTest, AWriteWaitsBrieflyForALockAndNotAtAllOnceAQuitIsRequested) {
  using Clock = std::chrono::steady_clock;
  const auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
  auto store = Open();
  store->SetInt("coin", 1);
  sqlite3* other = nullptr;
  sqlite3_open(file().c_str(), &other);
  // BEGIN IMMEDIATE takes the write lock at once, without having to change anything.
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  LogCapture capture;
  Clock::time_point start = Clock::now();
  store->SetInt("coin", 2);
  EXPECT_FALSE(store->saving());
  // The lower bound shows that the store did wait for the lock; the upper one leaves room for a
  // slow machine.
  EXPECT_GE(seconds(start), 0.9);
  EXPECT_LT(seconds(start), 3.0);
  start = Clock::now();
  // If each of these waited a second for the lock, the loop would take about 20 seconds.
  for (int i = 0; i < 20; ++i) store->SetInt("gem", i);
  EXPECT_LT(seconds(start), 0.5) << "later changes wait for the next try, not for the lock";
  Application::RequestQuit();
  start = Clock::now();
  store->Save();
  EXPECT_LT(seconds(start), 0.2) << "the quit request ends the wait";
  // The request is state shared by the whole process, so it is cleared before the remaining steps
  // and later tests run.
  Application::ClearQuitRequest();
  EXPECT_FALSE(store->saving());
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->Save();
  EXPECT_TRUE(store->saving());
  // The loop ends at 19, so the file holds the last of the waiting values and not the first.
  EXPECT_EQ(Query("SELECT value FROM prefs WHERE key = 'gem'"), "19");
}

}  // namespace
}  // namespace engine
