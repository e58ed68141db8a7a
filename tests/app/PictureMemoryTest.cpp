// The memory of the pictures a played run takes, as the real program holds
// it: the pictures taken and not yet written stay within the writer's bound
// at every size, the largest included, and a picture whose memory cannot be
// had is lost and counted, the run ending with status 5, never in an abort.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/PngWriter.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

// A played run with pictures of one size, and what its summary and folder say.
struct PictureRun {
  PictureRun(int width, int height, int levels, std::optional<rlim_t> memoryLimit = std::nullopt)
      : width(width),
        height(height),
        program({"--play", "--levels", std::to_string(levels), "--pictures", (folder.path() / "p").string(),
                 "--picture-size", std::to_string(width) + "x" + std::to_string(height), "--data",
                 (folder.path() / "d").string()},
                {.addressSpaceLimit = memoryLimit}) {}

  // Waits for the end and reads the summary's pictures line; false when it has none.
  bool Finish() {
    status = program.Wait(seconds(600));
    std::smatch line;
    const std::string& out = program.output();
    if (!std::regex_search(out, line,
                           std::regex("  pictures: .*, (\\d+) and their page(?: \\((\\d+) of them could not be "
                                      "written\\))?; at most (\\d+) of them in memory at once \\((\\d+) MiB\\)")))
      return false;
    taken = std::stoi(line[1]);
    unwritten = line[2].matched ? std::stoi(line[2]) : 0;
    mostHeld = std::stoi(line[3]);
    mostMiB = std::stoll(line[4]);
    for (const auto& entry : fs::directory_iterator(folder.path() / "p"))
      written += entry.path().extension() == ".png" && fs::is_regular_file(entry.symlink_status()) &&
                 entry.file_size() > 0;
    return true;
  }
  // A picture's pixels and depths.
  long long pictureBytes() const { return static_cast<long long>(width) * height * 8; }

  const TempFolder folder;
  const int width, height;
  SpawnedProgram program;
  int status = -1, taken = 0, unwritten = 0, mostHeld = 0, written = 0;
  long long mostMiB = 0;
};

constexpr bool kSanitized =
#if defined(__SANITIZE_ADDRESS__)
    true;
#else
    false;
#endif

// Pictures in flight hold less than the bound before each is taken, so at
// most the bound and one picture: one at a time at the largest size. The
// optimised build also plays three levels at that size under 1.5 GB.
TEST(PictureMemory, PicturesInFlightStayWithinTheBoundAtEverySize) {
  struct Size {
    int width, height, levels;
  };
  std::vector<Size> sizes = {{16, 16, 1}, {1080, 1920, 1}, {4096, 2048, 1}};
  // Drawing pictures this large under the sanitizers takes minutes each.
  if (!kSanitized) sizes.push_back({8192, 8192, 3});
  std::vector<std::unique_ptr<PictureRun>> runs;
  for (const Size& size : sizes) runs.push_back(std::make_unique<PictureRun>(size.width, size.height, size.levels));
  for (const auto& run : runs) {
    SCOPED_TRACE(std::to_string(run->width) + "x" + std::to_string(run->height));
    ASSERT_TRUE(run->Finish()) << run->program.output() << run->program.errors();
    EXPECT_EQ(run->status, 0) << run->program.errors();
    EXPECT_EQ(run->unwritten, 0);
    EXPECT_EQ(run->written, run->taken);
    EXPECT_GE(run->mostHeld, 1);
    EXPECT_LE(run->mostMiB << 20, static_cast<long long>(PngWriter::kMostBytesInFlight) + run->pictureBytes());
    if (run->pictureBytes() >= static_cast<long long>(PngWriter::kMostBytesInFlight)) {
      EXPECT_EQ(run->mostHeld, 1);
    }
    if (run->width == 8192 && run->height == 8192) {
      EXPECT_LT(run->program.peakResidentBytes(), 1'500'000'000LL);
    }
  }
}

// Under a limit on its memory, the largest pictures are lost where they are
// drawn (the lowest limit), where they are encoded, or not at all: every run
// ends with its summary, each lost picture counted and no file of it left.
TEST(PictureMemory, APictureWhoseMemoryCannotBeHadIsLostAndCounted) {
  if (kSanitized)
    GTEST_SKIP() << "a sanitizer build's runtime maps more memory than any such limit allows; the optimised build "
                    "runs this";
  std::vector<std::unique_ptr<PictureRun>> runs;
  for (const rlim_t limit : {rlim_t{600'000'000}, rlim_t{1'500'000'000}, rlim_t{2'500'000'000}})
    runs.push_back(std::make_unique<PictureRun>(8192, 8192, 1, limit));
  for (size_t i = 0; i < runs.size(); ++i) {
    PictureRun& run = *runs[i];
    SCOPED_TRACE("limit " + std::to_string(i));
    ASSERT_TRUE(run.Finish()) << run.status << "\n" << run.program.errors();
    EXPECT_GT(run.taken, 0);
    EXPECT_EQ(run.written, run.taken - run.unwritten);
    if (i + 1 < runs.size()) {
      EXPECT_GT(run.unwritten, 0);
      EXPECT_EQ(run.status, static_cast<int>(DesktopExit::DataNotSaved));
      EXPECT_NE(run.program.errors().find(std::to_string(run.unwritten) + " pictures were lost: there was not "
                                          "enough memory to draw, encode or write them"),
                std::string::npos)
          << run.program.errors();
    } else {
      EXPECT_EQ(run.unwritten, 0);
      EXPECT_EQ(run.status, 0) << run.program.errors();
    }
  }
}

}  // namespace
}  // namespace apptest
