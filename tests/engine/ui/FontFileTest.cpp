// The font file is judged as it is opened and read within its bound: what is
// no regular file of its own, or is larger than any font, is refused saying
// what it is, and text is measured with stand-in metrics.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class FontFileTest : public testsupport::EngineTest {};

TEST_F(FontFileTest, AFontThatIsNoRegularFileWithinItsBoundIsRefusedSayingWhatItIs) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string says;
  } cases[] = {
      {"link.ttf", [](const fs::path& at) { fs::create_symlink(Font::kDefaultPath, at); }, "it is a symbolic link"},
      {"fifo.ttf", [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }, "it is a FIFO, not a file"},
      {"folder.ttf", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder, not a file"},
      {"huge.ttf",
       [](const fs::path& at) {
         fs::copy_file(Font::kDefaultPath, at);
         fs::resize_file(at, Font::kMostBytes + 1);
       },
       "it is larger than the " + std::to_string(Font::kMostBytes) + " bytes such a file may hold"},
      {"text.ttf", [](const fs::path& at) { std::ofstream(at) << "not a font"; }, "it is no TrueType font"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path at = dataDir_ / c.name;
    c.make(at);
    log_->Clear();
    const Font font(at.string());
    EXPECT_FALSE(font.loaded());
    EXPECT_EQ(log_->Count(LogLevel::Error), 1);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "cannot read the font '" + at.string() + "': " + c.says));
    EXPECT_GT(font.lineHeight(10), 0);
  }
  // The same font at its own name is read.
  fs::copy_file(Font::kDefaultPath, dataDir_ / "plain.ttf");
  EXPECT_TRUE(Font((dataDir_ / "plain.ttf").string()).loaded());
}

}  // namespace
}  // namespace engine
