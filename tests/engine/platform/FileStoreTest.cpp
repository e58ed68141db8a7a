#include "engine/platform/FileStore.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileStoreTest : public ::testing::Test {
 protected:
  FileStoreTest() : files_(temp_.path() / "data") {
    Log::SetEchoToStderr(false);
    fs::create_directory(outside());
    std::ofstream(outside() / "secret.txt") << "secret";
  }

  fs::path outside() const { return temp_.path() / "outside"; }
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  TempFolder temp_;
  FileStore files_;
};

TEST_F(FileStoreTest, TextAndBytesRoundTripAndReplaceWithoutLeftovers) {
  EXPECT_TRUE(fs::is_directory(temp_.path() / "data"));
  ASSERT_TRUE(files_.WriteText("save.json", "{\"a\":1}"));
  EXPECT_EQ(files_.ReadText("save.json"), "{\"a\":1}");
  ASSERT_TRUE(files_.WriteText("save.json", "shorter"));
  EXPECT_EQ(files_.ReadText("save.json"), "shorter");

  const std::vector<std::uint8_t> bytes = {0, 255, 10, 13, 0, 7};
  ASSERT_TRUE(files_.WriteBytes("blob.bin", bytes));
  EXPECT_EQ(files_.ReadBytes("blob.bin"), bytes);
  ASSERT_TRUE(files_.WriteBytes("empty.bin", {}));
  EXPECT_EQ(files_.ReadBytes("empty.bin"), std::vector<std::uint8_t>{});

  auto entries = Entries(files_.root());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"blob.bin", "empty.bin", "save.json"}));
  EXPECT_EQ(files_.ReadText("missing.txt"), std::nullopt);
}

TEST_F(FileStoreTest, FoldersAreMadeAndDeletedWithTheirContents) {
  EXPECT_FALSE(files_.WriteText("cache/media/a.png", "x"));
  ASSERT_TRUE(files_.MakeFolder("cache/media"));
  ASSERT_TRUE(files_.WriteText("cache/media/a.png", "x"));
  EXPECT_TRUE(files_.Exists("cache/media/a.png"));
  EXPECT_FALSE(files_.DeleteFile("cache/media"));
  EXPECT_TRUE(files_.DeleteFolder("cache"));
  EXPECT_FALSE(files_.Exists("cache"));
  EXPECT_FALSE(files_.DeleteFolder("cache"));

  ASSERT_TRUE(files_.WriteText("note.txt", "n"));
  EXPECT_FALSE(files_.DeleteFolder("note.txt"));
  EXPECT_TRUE(files_.DeleteFile("note.txt"));
  EXPECT_FALSE(files_.DeleteFile("note.txt"));
}

TEST_F(FileStoreTest, FailedWriteKeepsWhatWasThere) {
  ASSERT_TRUE(files_.MakeFolder("taken"));
  ASSERT_TRUE(files_.WriteText("taken/keep.txt", "keep"));
  EXPECT_FALSE(files_.WriteText("taken", "over a folder"));
  EXPECT_EQ(files_.ReadText("taken/keep.txt"), "keep");
  EXPECT_EQ(Entries(files_.root()), std::vector<std::string>{"taken"});
}

TEST_F(FileStoreTest, PathsInsideTheRootAreAllowedInAnySpelling) {
  ASSERT_TRUE(files_.MakeFolder("a"));
  EXPECT_TRUE(files_.WriteText("a/../b.txt", "b"));
  EXPECT_EQ(files_.ReadText("./b.txt"), "b");
  EXPECT_TRUE(files_.Append("a//c.txt", "c1"));
  EXPECT_TRUE(files_.Append("a/c.txt", "c2"));
  EXPECT_EQ(files_.ReadText("a/./c.txt"), "c1c2");
}

// A link is never followed, even one that leads back inside: it could be
// pointed elsewhere between a check and the use.
TEST_F(FileStoreTest, LinksAreNeverFollowedWhereverTheyLead) {
  ASSERT_TRUE(files_.MakeFolder("a"));
  ASSERT_TRUE(files_.WriteText("a/c.txt", "c"));
  fs::create_directory_symlink(files_.root() / "a", files_.root() / "inner");
  fs::create_directory_symlink(outside(), files_.root() / "out");
  fs::create_symlink(outside() / "log.txt", files_.root() / "log-link");
  for (const char* path : {"inner/c.txt", "out/new.txt", "log-link"}) {
    SCOPED_TRACE(path);
    LogCapture capture;
    EXPECT_FALSE(files_.Append(path, "appended"));
    EXPECT_FALSE(files_.WriteText(path, "written"));
    EXPECT_EQ(files_.ReadText(path), std::nullopt);
    EXPECT_FALSE(files_.DeleteFile(path));
    EXPECT_LT(files_.OpenFile(path), 0);
    EXPECT_FALSE(files_.Resolve(path));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "symbolic link"));
  }
  EXPECT_FALSE(files_.MakeFolder("out/made"));
  EXPECT_FALSE(files_.MakeFolder("inner/made"));
  EXPECT_EQ(files_.ReadText("a/c.txt"), "c");
  EXPECT_EQ(Entries(outside()), std::vector<std::string>{"secret.txt"});
  EXPECT_EQ(Entries(files_.root() / "a"), std::vector<std::string>{"c.txt"});
}

TEST_F(FileStoreTest, PathsLeavingTheRootAreRefused) {
  fs::create_directory_symlink(outside(), files_.root() / "out");
  fs::create_symlink(outside() / "secret.txt", files_.root() / "secret-link");
  const std::string escapes[] = {"../outside/secret.txt",
                                 "a/../../outside/secret.txt",
                                 (outside() / "secret.txt").string(),
                                 "/etc/passwd",
                                 "out/secret.txt",
                                 "secret-link",
                                 "out/../../outside/secret.txt",
                                 std::string("ok\0/../../outside/secret.txt", 28)};
  for (const std::string& path : escapes) {
    LogCapture capture;
    EXPECT_FALSE(files_.Exists(path)) << path;
    EXPECT_EQ(files_.ReadText(path), std::nullopt) << path;
    EXPECT_FALSE(files_.WriteText(path, "overwritten")) << path;
    EXPECT_FALSE(files_.DeleteFile(path)) << path;
    EXPECT_FALSE(files_.DeleteFolder(path)) << path;
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "refusing")) << path;
  }
  EXPECT_FALSE(files_.MakeFolder("../made-outside"));
  EXPECT_FALSE(files_.DeleteFolder("out"));
  EXPECT_FALSE(fs::exists(temp_.path() / "made-outside"));
  std::ifstream in(outside() / "secret.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
}

TEST_F(FileStoreTest, TheRootItselfIsNeverDeleted) {
  for (const char* path : {"", ".", "a/..", "./"}) {
    EXPECT_FALSE(files_.DeleteFolder(path)) << path;
    EXPECT_TRUE(fs::is_directory(files_.root())) << path;
  }
}

}  // namespace
}  // namespace engine
