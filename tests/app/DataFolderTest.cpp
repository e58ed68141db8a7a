// The data folder as a hostile user on the same machine may leave it: links
// swapped in while the game works there, files that are not what their names
// say, folders and links of another account in the game's way, names in the
// folder changed under a held lock, a folder that cannot be written. Each
// goes through the real program on a real data folder.
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "promo/MoreGameRules.h"
#include "support/PromoService.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

extern char** environ;

namespace apptest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Every entry under a folder, links and all, with what it is.
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    std::string what = std::to_string(static_cast<int>(status.type()));
    if (fs::is_regular_file(status))
      what += " " + std::to_string(entry.file_size()) + " " +
              std::to_string(entry.last_write_time().time_since_epoch().count());
    entries[entry.path().string()] = what;
  }
  return entries;
}

// The built program run to its end, or killed when it outlives the limit (status -1).
struct Ran {
  int status = -1;
  std::string out, err;
};

Ran RunProgram(std::vector<std::string> args, const fs::path& logs, std::chrono::seconds limit) {
  const fs::path outFile = logs / "out.txt", errFile = logs / "err.txt";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  args.insert(args.begin(), SHOOTER_PROGRAM);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  Ran ran;
  if (posix_spawn(&pid, SHOOTER_PROGRAM, &actions, nullptr, argv.data(), environ) == 0) {
    const auto end = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
      if (Clock::now() > end) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        status = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (status != -1) ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 1000 + WTERMSIG(status);
  }
  posix_spawn_file_actions_destroy(&actions);
  ran.out = ReadText(outFile);
  ran.err = ReadText(errFile);
  return ran;
}

// Each file the game opens in its folder, made something else: the run goes
// on as if it were missing, warns once naming it, and nothing outside is
// read into the game or written. A FIFO would hold an open (and the run,
// deaf to SIGTERM) for ever; /dev/zero and a huge file would be read without end.
TEST(DataFolder, FilesThatAreNotWhatTheySeemAreRefusedOnceAndTheRunGoesOn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data, const fs::path& outside)> make;
    std::string file;    // named in the warning
    std::string reason;  // what the warning says it is
    int status;          // 5 where the store or the analytics could not be written, which the run says
  };
  const std::vector<Case> cases{
      {"a FIFO as the analytics stream", [](const fs::path& d, const fs::path&) { mkfifo((d / "analytics.jsonl").c_str(), 0644); },
       "analytics.jsonl", "FIFO", 5},
      {"a FIFO as the icon", [](const fs::path& d, const fs::path&) { mkfifo((d / "appicon.png").c_str(), 0644); },
       "appicon.png", "FIFO", 0},
      {"a FIFO as the store", [](const fs::path& d, const fs::path&) { mkfifo((d / "prefs.sqlite").c_str(), 0644); },
       "prefs.sqlite", "FIFO", 5},
      {"a FIFO as the store's journal",
       [](const fs::path& d, const fs::path&) { mkfifo((d / "prefs.sqlite-wal").c_str(), 0644); }, "prefs.sqlite-wal",
       "FIFO", 5},
      {"the icon a link to an endless device",
       [](const fs::path& d, const fs::path&) { fs::create_symlink("/dev/zero", d / "appicon.png"); }, "appicon.png",
       "symbolic link", 0},
      {"the icon a file of 3 GB",
       [](const fs::path& d, const fs::path&) {
         std::ofstream(d / "appicon.png").close();
         fs::resize_file(d / "appicon.png", uint64_t{3} << 30);  // sparse
       },
       "appicon.png", "larger than", 0},
      {"the analytics stream a hard link to a file outside",
       [](const fs::path& d, const fs::path& o) { fs::create_hard_link(o / "kept.txt", d / "analytics.jsonl"); },
       "analytics.jsonl", "2 hard links", 5},
      {"the store's journal a link outside",
       [](const fs::path& d, const fs::path& o) { fs::create_symlink(o / "kept.txt", d / "prefs.sqlite-wal"); },
       "prefs.sqlite-wal", "symbolic link", 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const fs::path data = folder.path() / "data", outside = folder.path() / "outside";
    fs::create_directories(data);
    fs::create_directories(outside);
    std::ofstream(outside / "kept.txt") << "kept\n";
    c.make(data, outside);
    const auto before = Snapshot(outside);
    const Ran ran = RunProgram({"--data", data.string(), "--seconds", "5"}, folder.path(), std::chrono::seconds(90));
    EXPECT_EQ(ran.status, c.status) << ran.err;
    EXPECT_NE(ran.out.find("summary:"), std::string::npos) << "the run ended through its quit path";
    if (c.status == 5) {
      EXPECT_NE(ran.err.find("error: the run's data in"), std::string::npos) << "the loss is said: " << ran.err;
      // As what it is: none of these is a full disk.
      EXPECT_EQ(ran.err.find("is the disk full"), std::string::npos) << ran.err;
      if (c.file == "analytics.jsonl") {
        EXPECT_NE(ran.err.find("the analytics file " + (data / c.file).string() + " cannot be written, as it is a"),
                  std::string::npos)
            << ran.err;
      }
    }
    // One line names the file and what it is, however often the game comes back to it.
    const std::string named = "\"" + c.file + "\"";
    size_t lines = 0;
    for (size_t start = 0, end; start < ran.err.size(); start = end + 1) {
      end = ran.err.find('\n', start);
      if (end == std::string::npos) end = ran.err.size();
      const std::string line = ran.err.substr(start, end - start);
      if (line.find(c.reason) != std::string::npos &&
          (line.find(named) != std::string::npos || line.find(c.file + ": ") != std::string::npos))
        ++lines;
    }
    EXPECT_EQ(lines, 1u) << ran.err;
    EXPECT_EQ(Snapshot(outside), before);
    EXPECT_EQ(ReadText(outside / "kept.txt"), "kept\n");
  }
}

// The accounts the checks of other accounts' folders need: the user the game
// runs as (with an account entry whose home, /nonexistent, it cannot make),
// one with no account entry at all, and root as the other account, which
// leaves folders and links in the user's way.
constexpr uid_t kUser = 65534;
constexpr uid_t kNoAccount = 54321;

// An environment of only the given variables, as `env -i` leaves (with the
// sanitizers' options and the search path kept).
std::vector<std::string> Environment(std::vector<std::string> set) {
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "PATH"})
    if (const char* value = std::getenv(keep)) set.push_back(std::string(keep) + "=" + value);
  return set;
}

// A folder every account may write (as the temporary folder is), beside a
// copy of the resources the user can read (the work tree may sit where it cannot).
struct SharedFolder {
  SharedFolder() {
    fs::permissions(temp.path(), fs::perms::all | fs::perms::sticky_bit);
    fs::permissions(copies.path(), fs::perms::all);
    fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  }
  TempFolder temp, copies;
  const fs::path resources = copies.path() / "resources";
};

// Gives the entry, and all it holds, to the account.
void Give(const fs::path& path, uid_t user) {
  ASSERT_EQ(lchown(path.c_str(), user, user), 0) << path;
  if (!fs::is_directory(fs::symlink_status(path))) return;
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    ASSERT_EQ(lchown(entry.path().c_str(), user, user), 0) << entry.path();
  }
}

// A folder of the user's own with a file in it.
fs::path UsersFolder(const fs::path& at) {
  fs::create_directories(at);
  std::ofstream(at / "kept.txt") << "kept\n";
  Give(at, kUser);
  return at;
}

struct Outcome {
  int status = -1;
  std::string out, err;
};

Outcome RunAs(uid_t user, std::vector<std::string> args, std::vector<std::string> environment,
              std::optional<fs::path> folder = std::nullopt) {
  SpawnedProgram program(std::move(args),
                         {.user = user, .environment = Environment(std::move(environment)), .folder = std::move(folder)});
  const int status = program.Wait(std::chrono::seconds(120));
  return {status, program.output(), program.errors()};
}

// With neither HOME nor XDG_DATA_HOME set (a service, `env -i`), the data
// folder is in the account's own home, never in the shared temporary
// folder, where another account may leave a folder of its own holding a
// link, at the played runs' folder's name, to a folder of the user's; with
// no home at all the run asks for --data. Nothing of the user's is touched.
TEST(DataFolder, WithoutAHomeVariableTheDataFolderIsInTheAccountsHomeNeverTheTemporaryFolder) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as two accounts";
  const SharedFolder shared;
  const fs::path mine = UsersFolder(shared.temp.path() / "mine");
  fs::create_directories(shared.temp.path() / "shooter");
  fs::create_directory_symlink(mine, shared.temp.path() / "shooter" / "play");
  const auto before = Snapshot(shared.temp.path());
  struct Case {
    const char* what;
    uid_t user;
    std::string says;
  };
  for (const Case& c : {Case{"an account whose home cannot be made", kUser,
                             "the data folder /nonexistent/.local/share/shooter/play cannot be made: /nonexistent cannot be made"},
                        Case{"no account entry", kNoAccount, "give one with --data"}}) {
    SCOPED_TRACE(c.what);
    const Outcome ran = RunAs(c.user, {"--play", "--levels", "1", "--resources", shared.resources.string()},
                              {"TMPDIR=" + shared.temp.path().string()});
    EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
    EXPECT_EQ(Snapshot(shared.temp.path()), before);
  }
  EXPECT_EQ(ReadText(mine / "kept.txt"), "kept\n");
}

// A folder the game makes, empties or works in is never reached through a
// link and is the user's own: another account's folder, or a link the game
// cannot remove, ends the run at once with the folders' status, naming it,
// and nothing is written or deleted anywhere. The user's own link at the
// played runs' folder's name is removed and a folder made in its place.
TEST(DataFolder, AFolderTheGameWorksInIsNeverReachedThroughALinkAndIsTheUsersOwn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as two accounts";
  struct Case {
    const char* what;
    // Made by the other account in the shared folder; the options of the run.
    std::function<std::vector<std::string>(const fs::path& shared, const fs::path& mine)> make;
    std::string says;  // empty: the run goes on
  };
  const std::vector<Case> cases{
      {"another account's data folder holding a link at the played runs' folder's name",
       [](const fs::path& t, const fs::path& mine) {
         fs::create_directories(t / "home" / "shooter");
         fs::create_directory_symlink(mine, t / "home" / "shooter" / "play");
         return std::vector<std::string>{"--play", "--levels", "1"};
       },
       "/home/shooter/play is a symbolic link that cannot be removed: Permission denied"},
      {"another account's folder as the played runs' folder",
       [](const fs::path& t, const fs::path&) {
         fs::create_directories(t / "home" / "shooter" / "play");
         Give(t / "home" / "shooter", kUser);
         EXPECT_EQ(lchown((t / "home" / "shooter" / "play").c_str(), 0, 0), 0);
         std::ofstream(t / "home" / "shooter" / "play" / "theirs.txt") << "theirs\n";
         fs::permissions(t / "home" / "shooter" / "play", fs::perms::all);
         return std::vector<std::string>{"--play", "--levels", "1"};
       },
       "/home/shooter/play is a folder of another account (user 0)"},
      {"another account's folder given as the data folder",
       [](const fs::path& t, const fs::path&) {
         fs::create_directories(t / "theirs");
         std::ofstream(t / "theirs" / "theirs.txt") << "theirs\n";
         fs::permissions(t / "theirs", fs::perms::all);
         return std::vector<std::string>{"--data", (t / "theirs").string(), "--seconds", "1"};
       },
       "/theirs is a folder of another account (user 0)"},
      {"a link to the user's folder given as the data folder",
       [](const fs::path& t, const fs::path& mine) {
         fs::create_directory_symlink(mine, t / "link");
         return std::vector<std::string>{"--data", (t / "link").string(), "--seconds", "1"};
       },
       "/link is a symbolic link, which is not followed"},
      {"the user's own link at the played runs' folder's name",
       [](const fs::path& t, const fs::path& mine) {
         fs::create_directories(t / "home" / "shooter");
         fs::create_directory_symlink(mine, t / "home" / "shooter" / "play");
         Give(t / "home", kUser);
         return std::vector<std::string>{"--play", "--levels", "1", "--seconds", "1"};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SharedFolder shared;
    const fs::path t = shared.temp.path();
    const fs::path mine = UsersFolder(t / "mine");
    std::vector<std::string> args = c.make(t, mine);
    args.insert(args.end(), {"--resources", shared.resources.string()});
    const auto before = Snapshot(t), minesBefore = Snapshot(mine);
    const Outcome ran = RunAs(kUser, args, {"XDG_DATA_HOME=" + (t / "home").string()});
    EXPECT_EQ(Snapshot(mine), minesBefore);
    EXPECT_EQ(ReadText(mine / "kept.txt"), "kept\n");
    if (c.says.empty()) {
      EXPECT_NE(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(t / "home" / "shooter" / "play")));
      continue;
    }
    EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
    EXPECT_NE(ran.err.find(c.says), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "") << "the run ended before it started";
    EXPECT_EQ(Snapshot(t), before);
  }
}

// Every folder on the way to the one the game works in is the user's or
// root's and no other account can change what it holds (unless it is root's
// and sticky, as the shared temporary folder is); a link on the way is
// followed only where such a folder holds it and the link is the user's or
// root's. Otherwise the run ends at once with the folders' status, naming
// the folder and why, and the user's folder it would have led to (holding a
// play folder of the user's own) is untouched. A relative XDG_DATA_HOME is
// no base at all: the home's folder is used, and nothing is made where the
// run starts.
TEST(DataFolder, EveryFolderOnTheWayIsTheUsersOrRootsAndNoOtherAccountCanChangeIt) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as three accounts";
  constexpr uid_t kOther = kNoAccount;
  // The user's folder holding a played runs' folder with a file in it, where a case's path would lead.
  const auto victim = [](const fs::path& at) {
    fs::create_directories(at / "play");
    std::ofstream(at / "play" / "thesis.txt") << "thesis\n";
    Give(at, kUser);
    return at / "play" / "thesis.txt";
  };
  struct Case {
    const char* what;
    // Makes the folders of the case in the shared folder: the run's environment and the file it must not touch.
    std::function<std::pair<std::vector<std::string>, fs::path>(const fs::path& shared)> make;
    std::string says;  // after the folder at fault's path; empty: the run goes on
    const char* atFault = "";
  };
  const std::vector<Case> cases{
      {"another account's folders under a shared home, holding a link to the user's folder",
       [&](const fs::path& t) {
         const fs::path thesis = victim(t / "mine");
         fs::create_directories(t / ".local" / "share");
         fs::create_directory_symlink(t / "mine", t / ".local" / "share" / "shooter");
         Give(t / ".local", kOther);
         return std::pair{std::vector<std::string>{"HOME=" + t.string()}, thesis};
       },
       " is a folder of another account (user 54321)", "/.local"},
      {"another account's link in the shared folder, to the user's folder",
       [&](const fs::path& t) {
         const fs::path thesis = victim(t / "mine" / "shooter");
         fs::create_directory_symlink(t / "mine", t / "xdg");
         Give(t / "xdg", kOther);
         return std::pair{std::vector<std::string>{"XDG_DATA_HOME=" + (t / "xdg").string()}, thesis};
       },
       " is a symbolic link of another account (user 54321), which is not followed", "/xdg"},
      {"root's folder every account can write, not sticky",
       [&](const fs::path& t) {
         const fs::path thesis = victim(t / "open" / "home" / "shooter");
         fs::permissions(t / "open", fs::perms::all);
         Give(t / "open" / "home", kUser);
         return std::pair{std::vector<std::string>{"XDG_DATA_HOME=" + (t / "open" / "home").string()}, thesis};
       },
       " can be written by other accounts (mode 0777) and is no sticky folder of root's", "/open"},
      {"the user's folder its group can write",
       [&](const fs::path& t) {
         const fs::path thesis = victim(t / "group" / "shooter");
         Give(t / "group", kUser);
         fs::permissions(t / "group", fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                          fs::perms::others_exec);
         return std::pair{std::vector<std::string>{"XDG_DATA_HOME=" + (t / "group").string()}, thesis};
       },
       fmt::format(" can be written by other accounts (mode 0775, and its group {} holds the account ",
                   getgrgid(kUser)->gr_name),
       "/group"},
      {"another account's sticky folder",
       [&](const fs::path& t) {
         const fs::path thesis = victim(t / "sticky" / "home" / "shooter");
         Give(t / "sticky", kOther);
         Give(t / "sticky" / "home", kUser);
         fs::permissions(t / "sticky", fs::perms::all | fs::perms::sticky_bit);
         return std::pair{std::vector<std::string>{"XDG_DATA_HOME=" + (t / "sticky" / "home").string()}, thesis};
       },
       " is a folder of another account (user 54321)", "/sticky"},
      {"the user's own link in the user's own home, followed",
       [&](const fs::path& t) {
         fs::create_directories(t / "home" / "elsewhere" / "share");
         fs::create_directory_symlink("elsewhere", t / "home" / ".local");
         Give(t / "home", kUser);
         return std::pair{std::vector<std::string>{"HOME=" + (t / "home").string()},
                          t / "home" / "elsewhere" / "share" / "shooter" / "play"};
       },
       ""},
      {"a relative XDG_DATA_HOME, ignored for the home's folder",
       [&](const fs::path& t) {
         fs::create_directories(t / "home");
         Give(t / "home", kUser);
         return std::pair{std::vector<std::string>{"HOME=" + (t / "home").string(), "XDG_DATA_HOME=relative"},
                          t / "home" / ".local" / "share" / "shooter" / "play"};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SharedFolder shared;
    const fs::path t = shared.temp.path();
    fs::create_directories(t / "start");
    Give(t / "start", kUser);
    const auto [environment, file] = c.make(t);
    const auto before = Snapshot(t);
    const Outcome ran = RunAs(kUser, {"--play", "--levels", "1", "--seconds", "1", "--resources", shared.resources.string()},
                              environment, t / "start");
    if (c.says.empty()) {
      EXPECT_NE(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
      EXPECT_TRUE(fs::is_directory(fs::symlink_status(file))) << "the played runs' folder is made there";
      EXPECT_FALSE(fs::exists(fs::symlink_status(t / "start" / "relative")));
      continue;
    }
    EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
    EXPECT_NE(ran.err.find("cannot be used: " + t.string() + c.atFault + c.says), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "") << "the run ended before it started";
    EXPECT_EQ(ReadText(file), "thesis\n");
    EXPECT_EQ(Snapshot(t), before);
  }
}

// A folder the game writes in (the data folder, the pictures', the commit
// log's) that every account can write, sticky or not, would let another
// account put files where the game's go: the run ends before it starts,
// naming the folder and why, and nothing is made in it.
TEST(DataFolder, AFolderEveryAccountCanWriteIsNeverWrittenIn) {
  struct Case {
    const char* what;
    fs::perms mode;
    std::function<std::vector<std::string>(const fs::path& open, const fs::path& data)> args;
    DesktopExit status;
    const char* says;  // before the folder's path
  };
  const auto play = [](std::vector<std::string> more) {
    std::vector<std::string> args{"--play", "--levels", "1", "--seconds", "1"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
  };
  const std::vector<Case> cases{
      {"the data folder", fs::perms::all,
       [&](const fs::path& open, const fs::path&) { return play({"--data", open.string()}); }, DesktopExit::Folders,
       "the data folder "},
      {"the data folder, sticky", fs::perms::all | fs::perms::sticky_bit,
       [&](const fs::path& open, const fs::path&) { return play({"--data", open.string()}); }, DesktopExit::Folders,
       "the data folder "},
      {"the pictures' folder", fs::perms::all,
       [&](const fs::path& open, const fs::path& data) {
         return play({"--data", data.string(), "--pictures", open.string()});
       },
       DesktopExit::Folders, "the pictures folder "},
      {"the commit log's folder", fs::perms::all,
       [&](const fs::path& open, const fs::path& data) {
         return play({"--data", data.string(), "--set", "desktop.commitLog=" + (open / "commits.jsonl").string()});
       },
       DesktopExit::Usage, "cannot be opened: its folder "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    const fs::path open = folder.path() / "open";
    fs::create_directory(open);
    fs::permissions(open, c.mode);
    const Ran ran = RunProgram(c.args(open, folder.path() / "data"), folder.path(), std::chrono::seconds(120));
    EXPECT_EQ(ran.status, static_cast<int>(c.status)) << ran.err;
    const unsigned mode = static_cast<unsigned>(c.mode);
    EXPECT_NE(ran.err.find(fmt::format("{}{} can be written by other accounts (mode {:04o})", c.says, open.string(), mode)),
              std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.out, "") << "the run ended before it started";
    EXPECT_TRUE(fs::is_empty(open));
  }
}

// An account whose primary group has its number, holding no other account
// (named in the group's entry, or having it as its primary group) when
// alone is set, as distributions make one for each user for umask 002, or
// holding another when it is not. None when the system has none.
std::optional<uid_t> AccountOfAGroup(bool alone) {
  std::vector<std::pair<uid_t, gid_t>> accounts;
  setpwent();
  while (const passwd* account = getpwent()) accounts.emplace_back(account->pw_uid, account->pw_gid);
  endpwent();
  for (const auto& [uid, gid] : accounts) {
    if (uid == 0 || uid != gid) continue;
    const group* entry = getgrgid(gid);
    if (!entry) continue;
    const bool shared = entry->gr_mem[0] || std::any_of(accounts.begin(), accounts.end(), [&](const auto& other) {
                          return other.second == gid && other.first != uid;
                        });
    if (shared != alone) return uid;
  }
  return std::nullopt;
}

// A folder its group can write is as safe as the user's alone where the
// group is the user's own private one: `~/.local` of mode 0775 under
// umask 002 and such a data folder are used. The same folders are refused
// where their group holds another account, or is not the user's, naming
// the folder and the group, and nothing is made in them.
TEST(DataFolder, AFolderItsGroupCanWriteIsUsedOnlyWhereTheGroupHoldsNoOtherAccount) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to act as other accounts";
  const std::optional<uid_t> alone = AccountOfAGroup(true), crowded = AccountOfAGroup(false);
  if (!alone || !crowded) GTEST_SKIP() << "this system has no account of a group of its own, or none of a shared one";
  const std::string crowdedGroup = getgrgid(*crowded)->gr_name;
  struct Case {
    const char* what;
    uid_t user;
    gid_t group;
    bool asData;  // the folder is --data, else ~/.local
    std::string says;  // after the folder's path; empty: used
  };
  const std::string holds =
      fmt::format(" can be written by other accounts (mode 0775, and its group {} holds the account ", crowdedGroup);
  const std::string notOwn =
      fmt::format(" can be written by other accounts (mode 0775, and its group {} is not the user's own)", crowdedGroup);
  for (const Case& c : {Case{"~/.local, the user's own group", *alone, *alone, false, ""},
                        Case{"the data folder, the user's own group", *alone, *alone, true, ""},
                        Case{"~/.local, the user's group holding another account", *crowded, *crowded, false, holds},
                        Case{"the data folder, the user's group holding another account", *crowded, *crowded, true, holds},
                        Case{"the data folder, another account's group", *alone, *crowded, true, notOwn}}) {
    SCOPED_TRACE(c.what);
    const SharedFolder folders;
    const fs::path home = folders.temp.path() / "home", grouped = c.asData ? home / "data" : home / ".local";
    fs::create_directories(grouped);
    Give(home, c.user);
    ASSERT_EQ(lchown(grouped.c_str(), c.user, c.group), 0);
    fs::permissions(grouped, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                                 fs::perms::others_exec);
    std::vector<std::string> args{"--play", "--levels", "1", "--seconds", "1", "--resources", folders.resources.string()};
    if (c.asData) args.insert(args.end(), {"--data", grouped.string()});
    const Outcome ran = RunAs(c.user, args, {"HOME=" + home.string()});
    if (c.says.empty()) {
      EXPECT_NE(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
      const fs::path data = c.asData ? grouped : grouped / "share" / "shooter" / "play";
      EXPECT_NE(ran.out.find("desktop edition: data in " + data.string()), std::string::npos) << ran.out << ran.err;
      continue;
    }
    EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
    EXPECT_NE(ran.err.find(grouped.string() + c.says), std::string::npos) << ran.err;
    EXPECT_TRUE(fs::is_empty(grouped));
  }
}

// The lock is on the folder itself: whatever is done to the names in it
// while a run holds it, a second run is refused. A ".lock" file an earlier
// version left there, whatever it has become, is never opened: it neither
// stops a run nor lets one in.
TEST(DataFolder, NoNameInTheFolderSwitchesTheLockOff) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  std::ofstream(data / ".lock").close();
  SpawnedProgram first({"--data", data.string(), "--realtime", "--seconds", "120"});
  ASSERT_TRUE(first.WaitFor("scene loaded: Launch", std::chrono::seconds(60))) << first.errors();
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const std::vector<Case> cases{
      {"the lock file removed", [&] { fs::remove(data / ".lock"); }},
      {"a new lock file made", [&] { std::ofstream(data / ".lock").close(); }},
      {"the lock file moved aside and another made in its place",
       [&] {
         fs::rename(data / ".lock", data / ".lock.old");
         std::ofstream(data / ".lock").close();
       }},
      {"a folder at the lock file's name",
       [&] {
         fs::remove(data / ".lock");
         fs::create_directory(data / ".lock");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    SpawnedProgram second({"--data", data.string(), "--seconds", "1"});
    EXPECT_EQ(second.Wait(std::chrono::seconds(60)), static_cast<int>(DesktopExit::Folders)) << second.errors();
    EXPECT_NE(second.errors().find("is in use by another run of the game"), std::string::npos) << second.errors();
  }
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(std::chrono::seconds(60)), 128 + SIGTERM);
  for (const bool link : {false, true}) {
    SCOPED_TRACE(link ? "a dangling link at the lock file's name" : "a folder at the lock file's name");
    if (link) {
      fs::remove(data / ".lock");
      fs::create_symlink("nowhere", data / ".lock");
    }
    SpawnedProgram next({"--data", data.string(), "--seconds", "5"});
    EXPECT_EQ(next.Wait(std::chrono::seconds(60)), static_cast<int>(DesktopExit::Ok)) << next.errors();
  }
  EXPECT_TRUE(fs::is_symlink(data / ".lock")) << "left as it is";
}

// A folder the user cannot write (mode 555) that still holds writable store
// files, as a killed run leaves them (the journal and its index): the run
// takes the lock all the same, so a second one is refused; it plays from the
// stored values, writes nothing at all there (the store, its journal's index
// and the analytics stream included), says so and exits 5.
TEST(DataFolder, AFolderThatCannotBeWrittenIsLockedAndNothingIsWrittenInIt) {
  const SharedFolder shared;
  const fs::path data = shared.temp.path() / "data";
  fs::create_directories(data);
  if (geteuid() == 0) Give(data, kUser);
  const std::vector<std::string> environment{"HOME=" + shared.temp.path().string()};
  const auto start = [&](const std::string& seconds) {
    return std::make_unique<SpawnedProgram>(
        std::vector<std::string>{"--data", data.string(), "--resources", shared.resources.string(), "--realtime",
                                 "--seconds", seconds},
        SpawnedProgram::Start{.user = kUser, .environment = Environment(environment)});
  };
  {
    const auto killed = start("120");
    ASSERT_TRUE(killed->WaitFor("scene loaded: GameScene", std::chrono::seconds(60))) << killed->errors();
    killed->Signal(SIGKILL);
    killed->Wait(std::chrono::seconds(30));
  }
  ASSERT_GT(fs::file_size(data / "prefs.sqlite-wal"), 0u);
  ASSERT_TRUE(fs::exists(data / "prefs.sqlite-shm"));
  // No lock file is needed (one an earlier version left may be gone).
  fs::remove(data / ".lock");
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  std::map<std::string, std::string> before = Snapshot(data);
  for (const auto& [path, what] : before) before[path] += " " + ReadText(path);

  const auto first = start("8");
  ASSERT_TRUE(first->WaitFor("scene loaded: Launch", std::chrono::seconds(60))) << first->errors();
  const Outcome second = RunAs(kUser, {"--data", data.string(), "--resources", shared.resources.string(), "--seconds", "1"},
                               environment);
  EXPECT_EQ(second.status, static_cast<int>(DesktopExit::Folders)) << second.err;
  EXPECT_NE(second.err.find("is in use by another run of the game"), std::string::npos) << second.err;
  EXPECT_EQ(first->Wait(std::chrono::seconds(120)), static_cast<int>(DesktopExit::DataNotSaved)) << first->errors();
  EXPECT_NE(first->errors().find("warning: the data folder " + data.string() +
                                 " cannot be written, so the run writes nothing there; nothing is saved"),
            std::string::npos)
      << first->errors();
  EXPECT_NE(first->errors().find("its values are used"), std::string::npos) << first->errors();
  EXPECT_NE(first->output().find("(preferences were not saved)"), std::string::npos) << first->output();
  EXPECT_TRUE(std::regex_search(first->output(), std::regex("analytics: .* \\([1-9][0-9]* events could not be written to it[;)]")))
      << first->output();
  std::map<std::string, std::string> after = Snapshot(data);
  for (const auto& [path, what] : after) after[path] += " " + ReadText(path);
  EXPECT_EQ(after, before);
  fs::permissions(data, fs::perms::owner_all);
}

// The checks a played run makes of what the game pays hold in a sound run
// whose store is not written (a folder of mode 555), where the analytics
// that wait on a commit are never sent, and at a full balance, which takes
// no coin: the first boss fight, where the hero falls, is played to a win
// with no check failed, its falls each paid once and its result paid up to
// the balance's top.
TEST(DataFolder, AStoreThatIsNotWrittenOrAFullBalanceFailsNoCheckOfWhatTheGamePays) {
  struct Case {
    const char* what;
    const char* coins;
    bool readOnly;
    int status;
  };
  for (const Case& c : {Case{"a store that is not written", "500", true, static_cast<int>(DesktopExit::DataNotSaved)},
                        Case{"a full balance", "2147483647", false, static_cast<int>(DesktopExit::Ok)}}) {
    SCOPED_TRACE(c.what);
    const SharedFolder shared;
    const fs::path data = shared.temp.path() / "data";
    fs::create_directories(data);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    const std::string sql = fmt::format(
        "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
        "INSERT INTO prefs VALUES('levelIndex', 1, 5); INSERT INTO prefs VALUES('coin', 1, {});",
        c.coins);
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    if (geteuid() == 0) Give(data, kUser);
    if (c.readOnly)
      fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    SpawnedProgram program({"--play", "--levels", "1", "--fps", "30", "--data", data.string(), "--resources",
                            shared.resources.string()},
                           {.user = kUser, .environment = Environment({"HOME=" + shared.temp.path().string()})});
    EXPECT_EQ(program.Wait(std::chrono::seconds(600)), c.status) << program.errors();
    const std::string& out = program.output();
    EXPECT_NE(out.find("level 6: map Maps/Level07 (boss fight)"), std::string::npos) << out;
    EXPECT_NE(out.find("] the hero fell: "), std::string::npos) << out;
    EXPECT_NE(out.find("  levels played: 1 of 1\n"), std::string::npos) << out;
    EXPECT_EQ(out.find("checks failed"), std::string::npos) << out;
    for (const char* check : {"the revive popup paid", "the result paid"})
      EXPECT_EQ(program.errors().find(check), std::string::npos) << program.errors();
    fs::permissions(data, fs::perms::owner_all);
  }
}

// A killed run's folder copied without its journal's index (no -shm), in a
// folder the user cannot write, where no index can be made: the run plays
// from all the store holds, what only its journal holds included (the tenth
// level and the coins; the file alone holds the third level), writes
// nothing there and exits 5.
TEST(DataFolder, AStoreWhoseJournalLostItsIndexIsReadWhereNoneCanBeMade) {
  const SharedFolder shared;
  const fs::path data = shared.temp.path() / "data";
  fs::create_directories(data);
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((data / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    for (const char* sql : {"PRAGMA journal_mode=WAL",
                            "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value)",
                            "INSERT INTO prefs VALUES('levelIndex', 1, 2)", "PRAGMA wal_checkpoint(TRUNCATE)",
                            "PRAGMA wal_autocheckpoint=0", "INSERT OR REPLACE INTO prefs VALUES('levelIndex', 1, 9)",
                            "INSERT OR REPLACE INTO prefs VALUES('coin', 1, 2980)"})
      EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db);
    // As a kill leaves it: the journal not folded into the file.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
  }
  fs::remove(data / "prefs.sqlite-shm");
  ASSERT_GT(fs::file_size(data / "prefs.sqlite-wal"), 0u);
  if (geteuid() == 0) Give(data, kUser);
  fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  std::map<std::string, std::string> before = Snapshot(data);
  for (const auto& [path, what] : before) before[path] += " " + ReadText(path);

  const Outcome ran = RunAs(kUser, {"--data", data.string(), "--resources", shared.resources.string(), "--seconds", "8"},
                            {"HOME=" + shared.temp.path().string()});
  EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::DataNotSaved)) << ran.err;
  EXPECT_NE(ran.out.find("home screen: level 10 (Maps/Level07), 2980 coins"), std::string::npos) << ran.out << ran.err;
  EXPECT_NE(ran.err.find("its values are used"), std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find("cannot be used;"), std::string::npos) << ran.err;
  std::map<std::string, std::string> after = Snapshot(data);
  for (const auto& [path, what] : after) after[path] += " " + ReadText(path);
  EXPECT_EQ(after, before);
  fs::permissions(data, fs::perms::owner_all);
}

// The data folder's name swapped with a sibling's, over and over, while runs
// start on it: each run's files all go to the one folder it opened (its
// store, journals, icon and analytics), never some to each. Each folder is
// watched through a descriptor of its own, whatever its name is meanwhile.
TEST(DataFolder, AFolderSwappedInItsParentNeverSplitsARunOverTwoFolders) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data", other = folder.path() / "other";
  fs::create_directories(data);
  fs::create_directories(other);
  const int held[2] = {open(data.c_str(), O_RDONLY | O_DIRECTORY), open(other.c_str(), O_RDONLY | O_DIRECTORY)};
  const auto both = [&held] {
    return std::pair{Snapshot(fmt::format("/proc/self/fd/{}", held[0])), Snapshot(fmt::format("/proc/self/fd/{}", held[1]))};
  };
  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    while (!stop) {
      renameat2(AT_FDCWD, data.c_str(), AT_FDCWD, other.c_str(), RENAME_EXCHANGE);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  });
  for (int run = 0; run < 16; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const auto before = both();
    SpawnedProgram program({"--data", data.string(), "--seconds", "1"});
    EXPECT_EQ(program.Wait(std::chrono::seconds(60)), static_cast<int>(DesktopExit::NoGameScene)) << program.errors();
    const auto after = both();
    const bool first = after.first != before.first, second = after.second != before.second;
    EXPECT_NE(first, second) << "the run wrote to " << (first ? "both folders" : "neither folder");
  }
  stop = true;
  swapper.join();
  for (const int fd : held) close(fd);
}

// A loop swapping the media cache folder with a link to a folder outside (as
// a user sharing the data folder may) beside starts that download ads' media,
// trim the cache and empty the folder for a fresh start: whichever way the
// swap falls, nothing outside is written or deleted, though the folder
// outside holds more than the cache may keep.
TEST(DataFolder, ALinkSwappedInForTheCacheFolderNeverSendsAWriteOrDeletionOutside) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data", outside = folder.path() / "outside";
  fs::create_directories(data / "MoreGame");
  fs::create_directories(outside / "kept");
  std::ofstream(outside / "old00.bin").close();
  fs::resize_file(outside / "old00.bin", MoreGameRules::kMaxCacheBytes + (1 << 20));  // sparse
  std::ofstream(outside / "kept" / "deep.txt") << "deep";
  const auto before = Snapshot(outside);

  std::atomic<bool> stop{false};
  std::thread swapper([&] {
    const std::string cache = (data / "MoreGame").string(), link = (data / "MG_link").string();
    while (!stop) {
      // The link stands in for the folder a moment at a time, between the
      // game's check of the folder and its use of it as often as not.
      if (renameat2(AT_FDCWD, cache.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE) == 0) {
        renameat2(AT_FDCWD, cache.c_str(), AT_FDCWD, link.c_str(), RENAME_EXCHANGE);
      } else {
        // An emptied folder gets its pair back.
        mkdir(cache.c_str(), 0755);
        symlink("../outside", link.c_str());
      }
      std::this_thread::sleep_for(std::chrono::microseconds(20));
    }
  });

  testsupport::PromoService service;
  std::vector<engine::Json> sites;
  for (int s = 0; s < static_cast<int>(MoreGameRules::kMaxSites); ++s) sites.push_back({{"site", "s" + std::to_string(s)}});
  service.SetSites(sites);
  const std::vector<uint8_t> png = engine::Texture(8, 8).EncodePng();
  service.ServeFile("m.png", std::string(png.begin(), png.end()));
  engine::Log::SetEchoToStderr(false);
  for (int run = 0; run < 6; ++run) {
    SCOPED_TRACE("start " + std::to_string(run));
    // Media of names not cached yet, so every start downloads and trims.
    for (int s = 0; s < static_cast<int>(MoreGameRules::kMaxSites); ++s) {
      engine::Json images = engine::Json::array();
      for (int i = 0; i < static_cast<int>(MoreGameRules::kMaxImages); ++i)
        images.push_back({{"url", service.FileUrl("m.png")}, {"hash", fmt::format("r{}_{}_{}", run, s, i)}});
      service.SetAd("s" + std::to_string(s),
                    {{"siteId", 42 + s},
                     {"adFormat", "Native"},
                     {"targetType", "Url"},
                     {"url", "https://maker.example/game"},
                     {"appId", "com.maker.spacefarm"},
                     {"material", {{"adId", "9001"}, {"title", "T"}, {"description", "D"}, {"images", images}}}});
    }
    DesktopOptions options;
    options.data = data;
    options.seconds = 4;
    options.realtime = true;
    options.freshData = run % 2 == 1;
    options.overrides = {"promo.host=" + service.host(), "promo.apiKey=k"};
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    const DesktopExit exit = DesktopRun(std::move(options), out, err).Run();
    // A folder emptied while the swap moves its entries may not end empty: the start then refuses it.
    if (run % 2 == 1 && exit == DesktopExit::Folders)
      EXPECT_NE(ReadAll(err).find("cannot be emptied"), std::string::npos) << ReadAll(err);
    else
      EXPECT_EQ(exit, DesktopExit::Ok) << ReadAll(err);
    std::fclose(out);
    std::fclose(err);
    // The first start that reached outside is enough.
    const bool same = Snapshot(outside) == before;
    EXPECT_TRUE(same) << "the first start that changed the folder outside";
    if (!same) break;
  }
  stop = true;
  swapper.join();
  EXPECT_GT(service.Requests("/files/m.png").size(), 0u) << "the starts downloaded";
  EXPECT_EQ(Snapshot(outside), before);
}

}  // namespace
}  // namespace apptest
