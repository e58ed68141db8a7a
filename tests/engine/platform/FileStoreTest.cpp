/*
 * Exercises a file store confined to one root folder: reading, writing, appending and deleting by
 * relative path, and refusing whatever would lead out of that root. The fixture puts the root
 * beside a second folder holding a known file, and tests act through the store but check the
 * outcome straight on the disk. A refusal therefore has to show twice, in the returned value and
 * in files left untouched. Several tests also read the captured log, since a plain false could
 * just as well mean a missing file.
 */
#include "engine/platform/FileStore.h"

#include "engine/core/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class FileStoreTest : public ::testing::Test {
 protected:
  // The root folder itself is not made here: the store creates it, as the first test checks.
  FileStoreTest() : files_(temp_.path() / "data") {
    // Many tests provoke warnings on purpose, and these would otherwise fill the test output.
    Log::SetEchoToStderr(false);
    fs::create_directory(outside());
    std::ofstream(outside() / "secret.txt") << "secret";
  }

  fs::path outside() const { return temp_.path() / "outside"; }
  // Directory order is unspecified, so a caller expecting more than one name has to sort the
  // result first.
  std::vector<std::string> Entries(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    return names;
  }

  // Must stay declared before files_, whose constructor argument is built from its path. The
  // reverse order of destruction also keeps the folder alive until the store is gone.
  TempFolder temp_;
  FileStore files_;
};

TEST_F(FileStoreTest, TextAndBytesRoundTripAndReplaceWithoutLeftovers) {
  EXPECT_TRUE(fs::is_directory(temp_.path() / "data"));
  ASSERT_TRUE(files_.WriteText("save.json", "{\"a\":1}"));
  EXPECT_EQ(files_.ReadText("save.json"), "{\"a\":1}");
  ASSERT_TRUE(files_.WriteText("save.json", "shorter"));
  EXPECT_EQ(files_.ReadText("save.json"), "shorter");

  // Zero, 10, 13 and 255 would be damaged by text handling, such as stopping at a NUL or
  // translating line ends.
  const std::vector<std::uint8_t> bytes = {0, 255, 10, 13, 0, 7};
  ASSERT_TRUE(files_.WriteBytes("blob.bin", bytes));
  EXPECT_EQ(files_.ReadBytes("blob.bin"), bytes);
  ASSERT_TRUE(files_.WriteBytes("empty.bin", {}));
  // An empty file gives an empty vector, while a missing file gives nullopt, so callers can tell
  // the two apart.
  EXPECT_EQ(files_.ReadBytes("empty.bin"), std::vector<std::uint8_t>{});

  // Comparing the full listing would expose a temporary file left behind by any of the writes.
  auto entries = Entries(files_.root());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"blob.bin", "empty.bin", "save.json"}));
  EXPECT_EQ(files_.ReadText("missing.txt"), std::nullopt);
}

TEST_F(FileStoreTest, FoldersAreMadeAndDeletedWithTheirContents) {
  // Writing does not create parent folders. MakeFolder does, both levels in one call, after which
  // the same write succeeds.
  EXPECT_FALSE(files_.WriteText("cache/media/a.png", "x"));
  ASSERT_TRUE(files_.MakeFolder("cache/media"));
  ASSERT_TRUE(files_.WriteText("cache/media/a.png", "x"));
  EXPECT_TRUE(files_.Exists("cache/media/a.png"));
  // The two deletions do not stand in for each other: DeleteFile refuses a folder, DeleteFolder
  // refuses a file, and both return false when nothing is there.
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
  // The name belongs to a folder, so the write must fail without harming its contents or leaving a
  // half-made file next to it.
  EXPECT_FALSE(files_.WriteText("taken", "over a folder"));
  EXPECT_EQ(files_.ReadText("taken/keep.txt"), "keep");
  EXPECT_EQ(Entries(files_.root()), std::vector<std::string>{"taken"});
}

TEST_F(FileStoreTest, PathsInsideTheRootAreAllowedInAnySpelling) {
  ASSERT_TRUE(files_.MakeFolder("a"));
  // The path climbs out of a but not out of the root, so it names b.txt directly in the root.
  EXPECT_TRUE(files_.WriteText("a/../b.txt", "b"));
  EXPECT_EQ(files_.ReadText("./b.txt"), "b");
  // The first append creates the file. The doubled slash names the same file as the single one, so
  // both lines end up in it.
  EXPECT_TRUE(files_.AppendLine("a//c.txt", "c1"));
  EXPECT_TRUE(files_.AppendLine("a/c.txt", "c2"));
  EXPECT_EQ(files_.ReadText("a/./c.txt"), "c1\nc2\n");
}

// A link is never followed, even one that leads back inside: it could be
// pointed elsewhere between a check and the use.
TEST_F(FileStoreTest, LinksAreNeverFollowedWhereverTheyLead) {
  ASSERT_TRUE(files_.MakeFolder("a"));
  ASSERT_TRUE(files_.WriteText("a/c.txt", "c"));
  fs::create_directory_symlink(files_.root() / "a", files_.root() / "inner");
  fs::create_directory_symlink(outside(), files_.root() / "out");
  // The target does not exist yet. Following this link would create log.txt outside, and the
  // listing of that folder below would show it.
  fs::create_symlink(outside() / "log.txt", files_.root() / "log-link");
  for (const char* path : {"inner/c.txt", "out/new.txt", "log-link"}) {
    SCOPED_TRACE(path);
    // A fresh capture for each path, so a warning about an earlier path cannot satisfy the check
    // for this one.
    LogCapture capture;
    EXPECT_FALSE(files_.AppendLine(path, "appended"));
    EXPECT_FALSE(files_.WriteText(path, "written"));
    EXPECT_EQ(files_.ReadText(path), std::nullopt);
    EXPECT_FALSE(files_.DeleteFile(path));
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
  // Covers climbing out, absolute paths and links, alone and combined. The last entry passes its
  // length of 28 because it holds a NUL: without the length the string would end after "ok" and
  // the part behind the NUL would never be tested.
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
  // Read without the store, so the check does not rely on the code under test.
  std::ifstream in(outside() / "secret.txt");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
}

// Only a regular file with no other name, within the bound asked for, is
// opened; anything else is refused with one warning naming it and what it
// is, however often the game comes back to it, and is never changed. A FIFO
// is never waited on.
TEST_F(FileStoreTest, OnlyARegularFileOfItsOwnWithinItsBoundIsOpened) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& at)> make;
    const char* says;
    bool refusedForWrites;  // a size bound holds for reads only
    bool replacedByAWrite;  // a whole write takes the name, never writing through it
  };
  const fs::path secret = outside() / "secret.txt";
  // The last case writes 11 bytes against the bound of 10 used below, the smallest size that is
  // too large.
  const std::vector<Case> cases{
      {"a FIFO", [](const fs::path& at) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }, "it is a FIFO", true, false},
      {"a hard link to a file outside", [&](const fs::path& at) { fs::create_hard_link(secret, at); },
       "it is a file with 2 hard links", true, true},
      {"a folder", [](const fs::path& at) { fs::create_directory(at); }, "it is a folder", true, false},
      {"a link", [&](const fs::path& at) { fs::create_symlink(secret, at); }, "it is a symbolic link", true, false},
      {"a file past the bound", [](const fs::path& at) { std::ofstream(at) << std::string(11, 'x'); },
       "it is larger than the 10 bytes", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path at = files_.root() / "x.txt";
    // Clears the previous case. Removing a symbolic or hard link takes away just that name, so the
    // file outside survives.
    fs::remove_all(at);
    c.make(at);
    // The cases share the name x.txt, so each gets a new store and starts with no warnings given.
    FileStore files(files_.root());
    LogCapture capture;
    // Three rounds make 12 refused calls, or 6 for the file that is merely too large, and yet a
    // single warning is expected.
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(files.ReadText("x.txt", 10), std::nullopt);
      // OpenRead returns a file descriptor, so a negative number is its refusal.
      EXPECT_LT(files.OpenRead("x.txt", 10), 0);
      if (c.refusedForWrites) {
        EXPECT_EQ(files.FileSize("x.txt"), std::nullopt);
        EXPECT_FALSE(files.AppendLine("x.txt", "appended"));
      }
    }
    int said = 0;
    for (const LogLine& line : capture.lines())
      if (line.text.find("\"x.txt\"") != std::string::npos && line.text.find(c.says) != std::string::npos) ++said;
    EXPECT_EQ(said, 1) << (capture.lines().empty() ? "" : capture.lines().front().text);
    // The hard link and the oversized file are replaced by a new file under the same name. The
    // other name of the hard-linked file keeps its old contents, which the read of the secret
    // confirms.
    EXPECT_EQ(files.WriteText("x.txt", "written"), c.replacedByAWrite);
    std::ifstream in(secret);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
  }
}

// A folder held open keeps its work in it: once it is renamed away and a
// link to a folder outside put at its name, files made, renamed, listed and
// deleted through it all stay in the folder itself, and emptying or deleting
// a folder removes a link met inside, never what it leads to.
TEST_F(FileStoreTest, AFolderHeldOpenKeepsItsWorkInItWhateverTakesItsName) {
  ASSERT_TRUE(files_.MakeFolder("cache"));
  // The handle stays bound to the folder it opened, not to the name, so the rename and the link
  // planted next must not redirect it.
  const StoreFolder cache = files_.Folder("cache");
  ASSERT_TRUE(cache);
  fs::rename(files_.root() / "cache", files_.root() / "moved");
  fs::create_directory_symlink(outside(), files_.root() / "cache");
  // Create hands over an open descriptor, which the caller writes to and closes.
  const int fd = cache.Create("a.part");
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "abc", 3), 3);
  ::close(fd);
  EXPECT_TRUE(cache.Rename("a.part", "a.bin"));
  ASSERT_EQ(cache.List().size(), 1u);
  EXPECT_EQ(cache.List()[0].name, "a.bin");
  EXPECT_EQ(cache.List()[0].bytes, 3u);
  EXPECT_EQ(cache.Read("a.bin", 10), "abc");
  EXPECT_TRUE(cache.DeleteFile("a.bin"));
  EXPECT_FALSE(files_.Folder("cache")) << "the link at its name is refused";
  EXPECT_EQ(Entries(outside()), std::vector<std::string>{"secret.txt"});

  fs::create_directories(files_.root() / "moved" / "deep");
  fs::create_directory_symlink(outside(), files_.root() / "moved" / "deep" / "out");
  std::ofstream(files_.root() / "moved" / "deep" / "f.txt") << "f";
  // The argument names the entry to spare. The root holds moved and the link called cache at this
  // point, and only moved is left afterwards.
  EXPECT_TRUE(files_.Folder("").Empty("moved"));
  EXPECT_EQ(Entries(files_.root()), std::vector<std::string>{"moved"});
  // This deletion meets the link at deep/out on its way down and has to remove the link without
  // entering it.
  EXPECT_TRUE(files_.DeleteFolder("moved"));
  EXPECT_TRUE(Entries(files_.root()).empty());
  EXPECT_EQ(Entries(outside()), std::vector<std::string>{"secret.txt"});
}

TEST_F(FileStoreTest, TheRootItselfIsNeverDeleted) {
  // All four spellings come down to the root, even "a/.." where no folder a exists.
  for (const char* path : {"", ".", "a/..", "./"}) {
    EXPECT_FALSE(files_.DeleteFolder(path)) << path;
    EXPECT_TRUE(fs::is_directory(files_.root())) << path;
  }
}

}  // namespace
}  // namespace engine
