// The data folder as a hostile user on the same machine may leave it: links
// swapped in while the game works there, files that are not what their names
// say, and a lock file made unusable. Each goes through the real program on a
// real data folder.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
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
#include "support/Unprivileged.h"

extern char** environ;

namespace apptest {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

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

// A lock file another user made unusable would let two runs share the store
// (one run's weapon with the other's gems): the run ends at once with the
// folders' status, naming the lock. Only a folder the game cannot write at
// all, where it writes nothing, runs unlocked. Run as an unprivileged user,
// whom file modes bind.
TEST(DataFolder, ALockThatCannotBeTakenEndsTheRunUnlessTheFolderCannotBeWrittenAtAll) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& data)> make;
    fs::perms folderMode;
    bool ends;
    std::string says;
  };
  const std::vector<Case> cases{
      {"a folder at the lock's name", [](const fs::path& d) { fs::create_directory(d / ".lock"); }, fs::perms::all, true,
       "it is a folder"},
      {"a dangling link at the lock's name", [](const fs::path& d) { fs::create_symlink("nowhere", d / ".lock"); },
       fs::perms::all, true, "symbolic link"},
      {"another user's read-only lock file",
       [](const fs::path& d) {
         std::ofstream(d / ".lock").close();
         fs::permissions(d / ".lock", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       fs::perms::all, true, "Permission denied"},
      {"a folder that cannot be written at all", [](const fs::path&) {},
       fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
           fs::perms::others_exec,
       false, "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder folder;
    fs::permissions(folder.path(), fs::perms::all);
    const fs::path data = folder.path() / "data";
    fs::create_directories(data);
    c.make(data);
    fs::permissions(data, c.folderMode);
    // The work tree may sit where the unprivileged user cannot read.
    const fs::path resources = folder.path() / "resources";
    fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
    const std::string result = testsupport::RunUnprivileged([&data, &resources] {
      engine::Log::SetEchoToStderr(false);
      DesktopOptions options;
      options.data = data;
      options.resources = resources;
      options.seconds = 3;
      std::FILE* out = std::tmpfile();
      std::FILE* err = std::tmpfile();
      const DesktopExit exit = DesktopRun(std::move(options), out, err).Run();
      return std::to_string(static_cast<int>(exit)) + "\n" + ReadAll(err) + "\nout:\n" + ReadAll(out);
    });
    fs::permissions(data, fs::perms::all);
    const int exit = std::stoi(result);
    if (c.ends) {
      EXPECT_EQ(exit, static_cast<int>(DesktopExit::Folders)) << result;
      EXPECT_NE(result.find("error: the data folder " + data.string() + " cannot be locked: its lock file .lock"),
                std::string::npos)
          << result;
      EXPECT_NE(result.find("\nout:\n"), std::string::npos);
      EXPECT_EQ(result.substr(result.find("\nout:\n") + 6), "") << "the run ended before it started";
    } else {
      EXPECT_NE(exit, static_cast<int>(DesktopExit::Folders)) << result;
      EXPECT_NE(result.find("scene loaded: Launch"), std::string::npos) << result;
    }
    EXPECT_NE(result.find(c.says), std::string::npos) << result;
  }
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
