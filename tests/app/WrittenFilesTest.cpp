// Every file a run writes, as the real program writes it where a hostile
// user or a full disk leaves its folders: the pictures' folder of another
// account, links and a FIFO in the user's own, a file system with no room
// under the pictures and the commit log, /proc not mounted under the store's
// held folder, and a part line left at the end of the analytics.
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "engine/core/Json.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr uid_t kOtherAccount = 65534;

struct Ran {
  int status = -1;
  std::string out, err;
};

Ran RunShooter(std::vector<std::string> args, std::vector<std::string> environment = {}) {
  for (const char* keep : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS", "PATH", "HOME"})
    if (const char* value = std::getenv(keep)) environment.push_back(std::string(keep) + "=" + value);
  SpawnedProgram program(std::move(args), {.environment = environment});
  const int status = program.Wait(seconds(300));
  return {status, program.output(), program.errors()};
}

// Files of the user's own outside the pictures' folder, which links in it lead to.
struct Victim {
  Victim() {
    std::ofstream(folder.path() / "notes.txt") << "notes\n";
    std::ofstream(folder.path() / "pic.txt") << "pic\n";
  }
  void ExpectUntouched() const {
    EXPECT_EQ(ReadText(folder.path() / "notes.txt"), "notes\n");
    EXPECT_EQ(ReadText(folder.path() / "pic.txt"), "pic\n");
  }
  TempFolder folder;
};

// Another account makes the pictures' folder first, in a folder all may
// write, with links at the page's and the first picture's names: the run
// refuses the folder before anything runs and writes nothing through them.
TEST(WrittenFiles, APicturesFolderOfAnotherAccountIsNeverWrittenIn) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root, to give the folder to another account";
  const TempFolder shared, data;
  fs::permissions(shared.path(), fs::perms::all | fs::perms::sticky_bit);
  const Victim victim;
  const fs::path pictures = shared.path() / "pictures";
  fs::create_directory(pictures);
  fs::create_symlink(victim.folder.path() / "notes.txt", pictures / "index.html");
  fs::create_symlink(victim.folder.path() / "pic.txt", pictures / "001-level01-home.png");
  for (const fs::path& entry : {pictures, pictures / "index.html", pictures / "001-level01-home.png"})
    ASSERT_EQ(lchown(entry.c_str(), kOtherAccount, kOtherAccount), 0);
  const Ran ran =
      RunShooter({"--play", "--levels", "1", "--pictures", pictures.string(), "--data", (data.path() / "d").string()});
  EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::Folders)) << ran.err;
  EXPECT_NE(ran.err.find(fmt::format("the pictures folder {} is a folder of another account (user {})",
                                     pictures.string(), kOtherAccount)),
            std::string::npos)
      << ran.err;
  victim.ExpectUntouched();
}

// In the user's own pictures' folder, a link at the page's name and a FIFO
// at the first picture's are refused, each said once: the run ends (a FIFO
// held the picture writer, deaf to SIGTERM, for ever), the other pictures
// are written, what was lost is counted and the status says so. Painting
// the pictures prints nothing of its own, whatever the environment holds.
TEST(WrittenFiles, LinksAndAFifoInThePicturesFolderAreRefusedAndCounted) {
  const TempFolder folder, data;
  const Victim victim;
  const fs::path pictures = folder.path() / "pictures";
  fs::create_directory(pictures);
  fs::create_symlink(victim.folder.path() / "notes.txt", pictures / "index.html");
  ASSERT_EQ(mkfifo((pictures / "001-level01-home.png").c_str(), 0666), 0);
  const Ran ran = RunShooter(
      {"--play", "--levels", "1", "--pictures", pictures.string(), "--data", (data.path() / "d").string()}, {"DBGR=1"});
  ASSERT_EQ(ran.status, static_cast<int>(DesktopExit::DataNotSaved)) << ran.err;
  victim.ExpectUntouched();
  EXPECT_TRUE(fs::is_fifo(pictures / "001-level01-home.png"));
  EXPECT_TRUE(fs::is_symlink(pictures / "index.html"));
  for (const std::string said :
       {"refusing \"001-level01-home.png\": it is a FIFO", "refusing \"index.html\": it is a symbolic link"}) {
    const size_t at = ran.err.find(said);
    EXPECT_NE(at, std::string::npos) << said << "\n" << ran.err;
    EXPECT_EQ(ran.err.find(said, at + 1), std::string::npos) << "said more than once: " << said;
  }
  EXPECT_NE(ran.err.find("error: the run could not write all it was asked to: pictures in " + pictures.string()),
            std::string::npos)
      << ran.err;
  std::smatch counted;
  const std::string out = ran.out;
  ASSERT_TRUE(std::regex_search(
      out, counted,
      std::regex("  pictures: .*, (\\d+) and their page \\(1 of them could not be written; nor could the page\\)")))
      << ran.out;
  int written = 0;
  for (const auto& entry : fs::directory_iterator(pictures))
    written += fs::is_regular_file(entry.symlink_status()) && entry.file_size() > 0;
  EXPECT_EQ(written, std::stoi(counted[1]) - 1);
  EXPECT_EQ(ran.err.find("DBGR"), std::string::npos) << "debug lines of the painter";
}

// A file system of the user's own with no room left under the pictures and
// the commit log: no picture is taken for written (each was a 0-byte file),
// every line the log lost is counted, the log's loss is said once, and the
// run exits 5.
TEST(WrittenFiles, OnAFullFileSystemEveryLostPictureAndLogLineIsCountedAndTheRunSaysSo) {
  const TempFolder full, data;
  if (geteuid() != 0 || mount("tmpfs", full.path().c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0)
    GTEST_SKIP() << "needs root, to mount a small file system";
  {
    std::ofstream fill(full.path() / "fill", std::ios::binary);
    const std::string block(4096, '\0');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size())) && fill.flush()) {
    }
  }
  const fs::path pictures = full.path() / "pictures";
  const fs::path log = full.path() / "commits.jsonl";
  fs::create_directory(pictures);
  const Ran ran = RunShooter({"--play", "--levels", "1", "--pictures", pictures.string(), "--picture-size", "16x16",
                              "--data", (data.path() / "d").string(), "--set", "desktop.commitLog=" + log.string()});
  const std::vector<std::string> left = [&] {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(pictures)) names.push_back(entry.path().filename().string());
    return names;
  }();
  umount2(full.path().c_str(), MNT_DETACH);
  EXPECT_EQ(ran.status, static_cast<int>(DesktopExit::DataNotSaved)) << ran.err;
  EXPECT_TRUE(left.empty()) << left.front() << ": a picture with nothing in it, or a temporary file left";
  std::smatch counted;
  const std::string out = ran.out;
  ASSERT_TRUE(std::regex_search(
      out, counted,
      std::regex("  pictures: .*, (\\d+) and their page \\((\\d+) of them could not be written; nor could the page\\)")))
      << ran.out;
  EXPECT_GT(std::stoi(counted[1]), 0);
  EXPECT_EQ(counted[1], counted[2]);
  ASSERT_TRUE(
      std::regex_search(out, counted, std::regex("  commit log: .* \\((\\d+) lines could not be written to it\\)")))
      << ran.out;
  EXPECT_GT(std::stoi(counted[1]), 0);
  const std::string notLogged = "a commit was not logged";
  const size_t at = ran.err.find(notLogged);
  EXPECT_NE(at, std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find(notLogged, at + 1), std::string::npos) << "said once, then counted";
  EXPECT_NE(ran.err.find("error: the run could not write all it was asked to: pictures in " + pictures.string() +
                         " and lines of the commit log " + log.string()),
            std::string::npos)
      << ran.err;
}

// Where /proc is not mounted, the store's name through its held folder is a
// plain path, which root may make: the store is never opened there, nothing
// is made under /proc, and the run keeps the store in memory, says so and
// exits 5, leaving the data folder without a store.
TEST(WrittenFiles, WithoutProcTheStoreIsReadIntoMemoryAndNothingIsMadeInItsPlace) {
  const TempFolder folder;
  const fs::path data = folder.path() / "d";
  const fs::path out = folder.path() / "out.txt", err = folder.path() / "err.txt", found = folder.path() / "proc.txt";
  if (geteuid() != 0 || std::system("unshare -m --propagation private true 2>/dev/null") != 0)
    GTEST_SKIP() << "needs root and unshare, to run without /proc in a mount namespace of its own";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "a sanitizer build's runtime reads its options and ends in a leak check through /proc, so it "
                  "fails without it whatever the program does; the optimised build runs this";
#endif
  // A played folder: the store holds level 2, part of it perhaps still in its journal.
  ASSERT_EQ(RunShooter({"--play", "--levels", "1", "--data", data.string()}).status, 0);
  const std::string stored = ReadText(data / "prefs.sqlite");
  const std::string command =
      fmt::format("unshare -m --propagation private sh -c 'mount -t tmpfs none /proc && {} --play --levels 1 --data {} "
                  ">{} 2>{}; echo $? >{}/status; find /proc >{}'",
                  SHOOTER_PROGRAM, data.string(), out.string(), err.string(), folder.path().string(), found.string());
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string errors = ReadText(err), played = ReadText(out);
  EXPECT_EQ(ReadText(folder.path() / "status"), "5\n") << errors;
  EXPECT_EQ(ReadText(found), "/proc\n") << "made under /proc";
  EXPECT_NE(errors.find("is not opened by its name: /proc/self/fd/"), std::string::npos) << errors;
  EXPECT_NE(errors.find("does not lead to the folder held open there (is /proc not mounted?)"), std::string::npos)
      << errors;
  EXPECT_NE(played.find("level 2"), std::string::npos) << "the stored level is played\n" << played;
  EXPECT_NE(played.find("  data: " + data.string() + " (preferences were not saved)"), std::string::npos);
  EXPECT_EQ(ReadText(data / "prefs.sqlite"), stored);
}

// A part line at the end of the analytics (a run killed between a short
// write and its undoing, a system crash) is ended before the next run's
// first event, with one warning: only that line is lost, every other whole.
TEST(WrittenFiles, APartLineAtTheEndOfTheAnalyticsNeverJoinsTheNextEvent) {
  const TempFolder folder;
  const fs::path data = folder.path() / "d";
  ASSERT_EQ(RunShooter({"--play", "--levels", "1", "--data", data.string()}).status, 0);
  const std::string part = R"({"event":"gt_get_coins","params":{"coin_ty)";
  std::ofstream(data / "analytics.jsonl", std::ios::app) << part;
  const Ran ran = RunShooter({"--play", "--levels", "1", "--data", data.string()});
  EXPECT_EQ(ran.status, 0) << ran.err;
  const std::string warning = "analytics.jsonl ends in part of a line";
  const size_t at = ran.err.find(warning);
  EXPECT_NE(at, std::string::npos) << ran.err;
  EXPECT_EQ(ran.err.find(warning, at + 1), std::string::npos);
  std::istringstream lines(ReadText(data / "analytics.jsonl"));
  int bad = 0, good = 0;
  for (std::string line; std::getline(lines, line);) {
    if (engine::ParseJson(line)) {
      ++good;
      continue;
    }
    ++bad;
    EXPECT_EQ(line, part);
  }
  EXPECT_EQ(bad, 1);
  EXPECT_GT(good, 20);
}

}  // namespace
}  // namespace apptest
