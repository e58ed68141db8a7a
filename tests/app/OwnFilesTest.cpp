// What the game makes is the user's alone, as another account on the same
// machine meets it: the modes of every file and folder a run makes under any
// umask, a store an earlier version left open to others, a folder's lock
// taken by another account, folders whose access list lets another account
// write, and the sweep of killed runs' temporaries kept to where the game
// writes. Each goes through the real program.
#include <acl/libacl.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/acl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "support/TempFolder.h"
#include "support/Unprivileged.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// The account that tries what the user made.
constexpr uid_t kOther = 4242;

std::vector<std::string> Environment() {
  std::vector<std::string> environment;
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "PATH", "HOME"})
    if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
  return environment;
}

struct Ran {
  int status = -1;
  std::string out, err;
};

Ran RunProgram(std::vector<std::string> args) {
  SpawnedProgram program(std::move(args), {.environment = Environment()});
  const int status = program.Wait(seconds(300));
  return {status, program.output(), program.errors()};
}

// A temporary folder every account can reach into, so only the modes of what is made in it keep them out.
struct OpenFolder {
  OpenFolder() { fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                                  fs::perms::others_read | fs::perms::others_exec); }
  TempFolder temp;
  const fs::path& path() const { return temp.path(); }
};

// Every entry below a folder, the folder itself left out, with its mode.
std::map<std::string, unsigned> Modes(const fs::path& folder) {
  std::map<std::string, unsigned> modes;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    struct stat status {};
    if (lstat(entry.path().c_str(), &status) == 0) modes[entry.path().string()] = status.st_mode;
  }
  return modes;
}

// The entries of another mode than the user's alone (folders 0700, files 0600), as "path 0644".
std::vector<std::string> OpenToOthers(const std::map<std::string, unsigned>& modes) {
  std::vector<std::string> open;
  for (const auto& [path, mode] : modes)
    if ((mode & 07777) != (S_ISDIR(mode) ? 0700u : 0600u)) open.push_back(fmt::format("{} {:04o}", path, mode & 07777));
  return open;
}

// What another account (user 65534) can open of the entries, one line each.
std::string OpenedByAnother(const std::map<std::string, unsigned>& modes) {
  return testsupport::RunUnprivileged([&modes] {
    std::string opened;
    for (const auto& [path, mode] : modes) {
      const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) opened += path + "\n";
      if (fd >= 0) close(fd);
    }
    return opened;
  });
}

bool Has(const std::map<std::string, unsigned>& modes, const fs::path& path) { return modes.count(path.string()) > 0; }

// Whatever the umask, every file and folder a played run makes (the data
// folder, the store and its journals while it runs, the analytics, the
// pictures' folder, the pictures and their page, the commit log and its
// folder) is of mode 0600 or 0700, and another account can open none of them.
TEST(OwnFiles, EveryFileAndFolderARunMakesIsTheUsersAloneWhateverTheUmask) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to try the files as another account";
  for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
    SCOPED_TRACE(fmt::format("umask {:03o}", mask));
    const OpenFolder folder;
    const fs::path data = folder.path() / "data", pictures = folder.path() / "pictures", log = folder.path() / "log";
    SpawnedProgram run({"--play", "--levels", "1", "--data", data.string(), "--pictures", pictures.string(), "--set",
                        "desktop.commitLog=" + (log / "commits.jsonl").string()},
                       {.environment = Environment(), .umask = mask});
    ASSERT_TRUE(run.WaitFor("scene loaded: GameScene", seconds(120))) << run.errors();
    // The journals live while the store is open.
    std::map<std::string, unsigned> live = Modes(folder.path());
    ASSERT_TRUE(Has(live, data / "prefs.sqlite-wal") && Has(live, data / "prefs.sqlite-shm")) << run.errors();
    EXPECT_EQ(OpenToOthers(live), std::vector<std::string>{});
    EXPECT_EQ(run.Wait(seconds(300)), static_cast<int>(DesktopExit::Ok)) << run.errors();
    std::map<std::string, unsigned> made = Modes(folder.path());
    for (const fs::path& path : {data / "prefs.sqlite", data / "analytics.jsonl", pictures / "index.html",
                                 log / "commits.jsonl"})
      EXPECT_TRUE(Has(made, path)) << path;
    EXPECT_TRUE(std::any_of(made.begin(), made.end(), [](const auto& entry) { return entry.first.ends_with(".png"); }));
    EXPECT_EQ(OpenToOthers(made), std::vector<std::string>{});
    made.merge(live);
    EXPECT_EQ(OpenedByAnother(made), "");
  }
}

// A store an earlier version made open to others (0644, its journal and
// its index left by a killed run, the analytics too) is closed to them as
// the game opens it, in a data folder the user gave that keeps its own mode.
TEST(OwnFiles, AStoreAnEarlierVersionLeftOpenToOthersIsClosedToThemWhenOpened) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to try the files as another account";
  const OpenFolder folder;
  const fs::path data = folder.path() / "data";
  fs::create_directory(data);
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  const std::vector<std::string> args{"--data", data.string(), "--realtime", "--seconds", "120"};
  {
    SpawnedProgram killed(args, {.environment = Environment()});
    ASSERT_TRUE(killed.WaitFor("scene loaded: GameScene", seconds(120))) << killed.errors();
    killed.Signal(SIGKILL);
    killed.Wait(seconds(30));
  }
  for (const char* name : {"prefs.sqlite", "prefs.sqlite-wal", "prefs.sqlite-shm", "analytics.jsonl"}) {
    ASSERT_TRUE(fs::exists(data / name)) << name;
    fs::permissions(data / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
  }
  SpawnedProgram run(args, {.environment = Environment()});
  ASSERT_TRUE(run.WaitFor("scene loaded: GameScene", seconds(120))) << run.errors();
  const std::map<std::string, unsigned> modes = Modes(data);
  ASSERT_TRUE(Has(modes, data / "prefs.sqlite-wal") && Has(modes, data / "prefs.sqlite-shm"));
  EXPECT_EQ(OpenToOthers(modes), std::vector<std::string>{});
  EXPECT_EQ(OpenedByAnother(modes), "");
  struct stat status {};
  ASSERT_EQ(stat(data.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0755u) << "the folder the user gave keeps its mode";
  run.Signal(SIGTERM);
  EXPECT_EQ(run.Wait(seconds(60)), 128 + SIGTERM) << run.errors();
}

// Another account's process holding a shared lock on a folder, until it is destroyed.
class LockOfAnother {
 public:
  LockOfAnother(const fs::path& folder, uid_t account) {
    int ready[2], hold[2];
    if (pipe(ready) != 0) return;
    if (pipe(hold) != 0) {
      close(ready[0]);
      close(ready[1]);
      return;
    }
    pid_ = fork();
    if (pid_ == 0) {
      close(ready[0]);
      close(hold[1]);
      char said = 'n';
      if (setgroups(0, nullptr) == 0 && setgid(account) == 0 && setuid(account) == 0) {
        const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) == 0) said = 'y';
      }
      if (write(ready[1], &said, 1) != 1) _exit(1);
      char byte;
      while (read(hold[0], &byte, 1) < 0 && errno == EINTR) {
      }
      _exit(0);
    }
    close(ready[1]);
    close(hold[0]);
    hold_ = hold[1];
    char said = 'n';
    held_ = pid_ > 0 && read(ready[0], &said, 1) == 1 && said == 'y';
    close(ready[0]);
  }
  ~LockOfAnother() {
    if (hold_ >= 0) close(hold_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  LockOfAnother(const LockOfAnother&) = delete;
  LockOfAnother& operator=(const LockOfAnother&) = delete;
  bool held() const { return held_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  int hold_ = -1;
  bool held_ = false;
};

// Another account that can read a folder the user gave can lock it: the run
// says who holds the lock, not that another run of the game does. A folder
// the game makes no other account can even open, so none can lock it.
TEST(OwnFiles, AFoldersLockAnotherAccountHoldsIsNamedForWhatItIs) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as another account";
  struct Case {
    const char* what;
    bool given;     // the folder is the user's, of mode 0755; else the run makes it
    bool pictures;  // the pictures' folder; else the data folder
  };
  for (const Case& c : {Case{"the data folder the user gave", true, false},
                        Case{"the pictures' folder the user gave", true, true},
                        Case{"a data folder the run made", false, false}}) {
    SCOPED_TRACE(c.what);
    const OpenFolder folder;
    const fs::path data = folder.path() / "data", pictures = folder.path() / "pictures";
    const fs::path locked = c.pictures ? pictures : data;
    if (c.given) {
      fs::create_directory(locked);
      fs::permissions(locked, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    } else {
      ASSERT_NE(RunProgram({"--data", data.string(), "--seconds", "1"}).status, static_cast<int>(DesktopExit::Folders));
    }
    const LockOfAnother lock(locked, kOther);
    std::vector<std::string> args{"--play", "--levels", "1", "--seconds", "1", "--data", data.string()};
    if (c.pictures) args.insert(args.end(), {"--pictures", pictures.string()});
    const Ran ran = RunProgram(args);
    if (!c.given) {
      EXPECT_FALSE(lock.held()) << "another account locked the folder the run made";
      EXPECT_NE(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
      continue;
    }
    ASSERT_TRUE(lock.held());
    EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
    EXPECT_NE(ran.err.find(fmt::format("the {} folder {} is locked by a process of another account (user {}, process "
                                       "{}), not by a run of the game; nothing was written",
                                       c.pictures ? "pictures" : "data", locked.string(), kOther, lock.pid())),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.out, "");
  }
}

// Sets a folder's access list from its text form; false with errno set when it cannot be.
bool SetAccessList(const fs::path& folder, const char* text) {
  const acl_t list = acl_from_text(text);
  if (!list) return false;
  const int set = acl_set_file(folder.c_str(), ACL_TYPE_ACCESS, list);
  const int error = errno;
  acl_free(list);
  errno = error;
  return set == 0;
}

// An access list entry lets another account write in a folder the mode bits
// show as the user's (0775 of its own group): on the data folder, a folder on
// its way and the pictures' folder, the run is refused, naming the entry,
// and nothing is made there. A group's entry is held to the group bits' rule.
// An entry the list's mask takes the write from grants none.
TEST(OwnFiles, AFolderWhoseAccessListLetsAnotherAccountWriteIsRefused) {
  const OpenFolder probe;
  if (!SetAccessList(probe.path(), "u::rwx,g::r-x,o::r-x,u:4242:rwx,m::rwx"))
    GTEST_SKIP() << "the temporary folder's file system keeps no access lists: " << std::strerror(errno);
  constexpr const char* kOthersEntry = "u::rwx,g::r-x,o::r-x,u:4242:rwx,m::rwx";
  struct Case {
    const char* what;
    const char* list;
    const char* listed;  // the folder given the list, below the case's folder
    std::vector<std::string> args;
    std::string says;  // after "the data folder "; empty: the run goes on
  };
  const std::vector<Case> cases{
      {"the data folder", kOthersEntry, "data", {"--data", "data"},
       "the data folder {dir}/data can be written by other accounts (its access list lets user 4242 write)"},
      {"a folder on the way", kOthersEntry, "way", {"--data", "way/data"},
       "the data folder {dir}/way/data cannot be used: {dir}/way can be written by other accounts (its access list lets "
       "user 4242 write) and is no sticky folder of root's"},
      {"the pictures' folder", kOthersEntry, "pictures", {"--data", "data", "--play", "--levels", "1", "--pictures", "pictures"},
       "the pictures folder {dir}/pictures can be written by other accounts (its access list lets user 4242 write)"},
      {"a group's entry, for a group with no entry", "u::rwx,g::r-x,o::r-x,g:4242:rwx,m::rwx", "data", {"--data", "data"},
       "the data folder {dir}/data can be written by other accounts (its access list lets a group write, and the group "
       "4242 has no entry, so who is in it is not known)"},
      {"another account's entry whose write the mask takes", "u::rwx,g::r-x,o::r-x,u:4242:rwx,m::r-x", "data",
       {"--data", "data"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const OpenFolder folder;
    const fs::path dir = folder.path();
    fs::create_directory(dir / c.listed);
    ASSERT_TRUE(SetAccessList(dir / c.listed, c.list)) << std::strerror(errno);
    std::vector<std::string> args{"--seconds", "1"};
    for (const std::string& arg : c.args)
      args.push_back(args.back() == "--data" || args.back() == "--pictures" ? (dir / arg).string() : arg);
    const Ran ran = RunProgram(args);
    if (c.says.empty()) {
      EXPECT_NE(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
      continue;
    }
    EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
    EXPECT_NE(ran.err.find(fmt::format(fmt::runtime(c.says), fmt::arg("dir", dir.string()))), std::string::npos)
        << ran.err;
    EXPECT_TRUE(fs::is_empty(dir / c.listed)) << "nothing is made in it";
  }
}

// A process id no process runs now.
pid_t DeadProcess() {
  pid_t pid = 99999;
  while (kill(pid, 0) == 0 || errno != ESRCH) ++pid;
  return pid;
}

// Killed runs' temporaries are removed only where the game writes: the
// whole data folder, and the pictures' folder only at its top; a name of
// the writer's kind in a folder the user keeps below the pictures is kept.
TEST(OwnFiles, KilledRunsTemporariesAreSweptOnlyWhereTheGameWrites) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data", pictures = folder.path() / "pictures";
  const pid_t dead = DeadProcess();
  struct Case {
    fs::path path;
    bool kept;
  };
  const std::vector<Case> cases{
      {pictures / fmt::format(".index.html.tmp-{}-0", dead), false},
      {pictures / "2024" / "raw" / fmt::format(".vacation.jpg.tmp-{}-0", dead), true},
      {pictures / "2024" / fmt::format(".notes.txt.tmp-{}-3", dead), true},
      {data / fmt::format(".prefs.json.tmp-{}-0", dead), false},
      {data / "MoreGame" / fmt::format(".clip.bin.tmp-{}-1", dead), false},
  };
  for (const Case& c : cases) {
    fs::create_directories(c.path.parent_path());
    std::ofstream(c.path) << "photo\n";
  }
  const Ran ran = RunProgram({"--play", "--levels", "1", "--seconds", "1", "--data", data.string(), "--pictures",
                       pictures.string()});
  EXPECT_NE(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
  for (const Case& c : cases) EXPECT_EQ(fs::exists(c.path), c.kept) << c.path;
}

}  // namespace
}  // namespace apptest
