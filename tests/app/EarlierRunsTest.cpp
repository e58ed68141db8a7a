// What other runs leave in the folders a run writes in, through the real
// program: the temporary files of writes a killed run never finished, the
// further pictures of an earlier, longer run, and a run still at work on the
// same pictures' folder.
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The id of a process that ran and is gone, as a killed run's is.
pid_t EndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// A run killed while it wrote left the temporaries of its writes in both
// folders (the data folder's below its top too): the next run on them
// removes those and says so once for each folder; it keeps every other
// file, those of the same naming whose process still runs (this test's, and
// init's, which may be another account's), and anything of another kind at
// such a name. An earlier, longer run's further pictures stay too, and the
// page and the summary say which they are.
TEST(EarlierRuns, AKilledRunsTemporariesGoAndAnEarlierRunsFurtherPicturesAreSaid) {
  const TempFolder folder;
  const fs::path data = folder.path() / "data", pictures = folder.path() / "pictures", outside = folder.path() / "outside";
  fs::create_directories(data / "MoreGame");
  fs::create_directories(pictures);
  fs::create_directories(outside);
  WriteText(outside / "notes.txt", "notes\n");
  const pid_t ended = EndedProcess();
  const auto temporary = [](const std::string& name, pid_t pid, int number) {
    return fmt::format(".{}.tmp-{}-{}", name, pid, number);
  };
  const std::vector<fs::path> removed{pictures / temporary("001-level01-home.png", ended, 0),
                                      pictures / temporary("index.html", ended, 7),
                                      data / temporary("icon.png", ended, 2),
                                      data / "MoreGame" / temporary("m.png", ended, 3)};
  for (const fs::path& file : removed) WriteText(file, std::string(4096, 'x'));
  const std::vector<fs::path> kept{pictures / temporary("002-level01-shop.png", getpid(), 0),
                                   pictures / temporary("003-level01-home.png", 1, 0),
                                   pictures / (temporary("004-level01-home.png", ended, 1) + ".bak"),
                                   pictures / temporary("005-level01-home.png", ended, 1).substr(1),
                                   pictures / fmt::format(".tmp-{}-1", ended),
                                   pictures / fmt::format(".006.png.tmp-{}-", ended),
                                   pictures / "019-level03-home.png",
                                   pictures / "020-level03-result-won.png",
                                   pictures / "holiday.png"};
  for (const fs::path& file : kept) WriteText(file, "kept\n");
  const fs::path asFolder = pictures / temporary("007-level01-home.png", ended, 0);
  fs::create_directory(asFolder);
  WriteText(asFolder / "inside.txt", "inside\n");
  const fs::path asLink = pictures / temporary("008-level01-home.png", ended, 0);
  fs::create_symlink(outside / "notes.txt", asLink);
  const fs::path asHardLink = data / temporary("prefs.json", ended, 0);
  fs::create_hard_link(outside / "notes.txt", asHardLink);

  SpawnedProgram program({"--play", "--levels", "1", "--data", data.string(), "--pictures", pictures.string()});
  ASSERT_EQ(program.Wait(seconds(300)), static_cast<int>(DesktopExit::Ok)) << program.errors();
  for (const fs::path& file : removed) EXPECT_FALSE(fs::exists(fs::symlink_status(file))) << file;
  for (const fs::path& file : kept) EXPECT_EQ(ReadText(file), "kept\n") << file;
  EXPECT_EQ(ReadText(asFolder / "inside.txt"), "inside\n");
  EXPECT_TRUE(fs::is_symlink(asLink));
  EXPECT_TRUE(fs::exists(asHardLink));
  EXPECT_EQ(ReadText(outside / "notes.txt"), "notes\n");
  for (const fs::path& at : {pictures, data}) {
    const std::string said =
        fmt::format("removed 2 temporary files that runs killed while they wrote left in {}\n", at.string());
    EXPECT_EQ(Count(program.errors(), said), 1u) << said << "\n" << program.errors();
  }

  const std::string note =
      "the folder also holds 2 pictures of an earlier run (019-level03-home.png to 020-level03-result-won.png), not on "
      "this page and kept";
  EXPECT_NE(program.output().find("  pictures: " + pictures.string()), std::string::npos) << program.output();
  EXPECT_NE(program.output().find("; " + note + "\n"), std::string::npos) << program.output();
  const std::string page = ReadText(pictures / "index.html");
  EXPECT_NE(page.find(note), std::string::npos) << page;
  EXPECT_EQ(page.find("\"019-level03-home.png\""), std::string::npos) << "not listed";
  EXPECT_EQ(page.find("holiday"), std::string::npos);
}

// Two runs given one pictures' folder would write the same names: the
// second is refused before it writes, naming the folder, while the first
// plays on. A folder that is both the data folder and the pictures' is one
// lock, which a run does not take twice.
TEST(EarlierRuns, ASecondRunOnAPicturesFolderIsRefusedBeforeItWrites) {
  const TempFolder folder;
  const fs::path pictures = folder.path() / "pictures";
  SpawnedProgram first({"--play", "--levels", "1", "--realtime", "--seconds", "120", "--data",
                        (folder.path() / "first").string(), "--pictures", pictures.string()});
  ASSERT_TRUE(first.WaitFor("scene loaded: Launch", seconds(60))) << first.errors();
  SpawnedProgram second({"--play", "--levels", "1", "--seconds", "5", "--data", (folder.path() / "second").string(),
                         "--pictures", pictures.string()});
  EXPECT_EQ(second.Wait(seconds(60)), static_cast<int>(DesktopExit::Folders)) << second.errors();
  EXPECT_NE(second.errors().find(fmt::format(
                "error: the pictures folder {} is in use by another run of the game (process {}); nothing was written",
                pictures.string(), first.pid())),
            std::string::npos)
      << second.errors();
  EXPECT_EQ(second.output(), "");
  first.Signal(SIGTERM);
  EXPECT_EQ(first.Wait(seconds(60)), 128 + SIGTERM) << first.errors();

  SpawnedProgram both({"--play", "--levels", "1", "--seconds", "1", "--data", pictures.string(), "--pictures",
                       pictures.string()});
  EXPECT_NE(both.Wait(seconds(60)), static_cast<int>(DesktopExit::Folders)) << both.errors();
  EXPECT_EQ(both.errors().find("is in use"), std::string::npos) << both.errors();
}

}  // namespace
}  // namespace apptest
