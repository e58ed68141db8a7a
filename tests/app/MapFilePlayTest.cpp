// A level's map that is no file (a FIFO, a link to a device, a folder) is
// said to be what it is, in one error naming it, and never holds up the run:
// the level is passed over and the next one played, and the run, which did
// not play all it was asked to, says so and ends with 4.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace {

namespace fs = std::filesystem;
using apptest::SpawnedProgram;

size_t Count(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

TEST(MapFilePlay, AMapThatIsNoFileIsSaidToBeWhatItIsAndTheLevelPassedOver) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& map)> make;
    std::string is;
  };
  const std::vector<Case> cases{
      {"a FIFO", [](const fs::path& map) { ASSERT_EQ(mkfifo(map.c_str(), 0644), 0); }, "it is a FIFO, not a file"},
      {"a link to a device", [](const fs::path& map) { fs::create_symlink("/dev/zero", map); },
       "it is a device, not a file"},
      {"a folder", [](const fs::path& map) { fs::create_directory(map); }, "it is a folder, not a file"},
      // Judged as it is opened: a link is never read, even to the map's own copy beside it.
      {"a link to the map's copy",
       [](const fs::path& map) {
         fs::copy_file(engine::DefaultResourcesPath() / "Maps" / "Level01.json", map.parent_path() / "Level01.kept");
         fs::create_symlink("Level01.kept", map);
       },
       "it is a symbolic link"},
  };
  const TempFolder folder;
  const fs::path resources = folder.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  const fs::path map = resources / "Maps" / "Level01.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(map);
    c.make(map);
    const fs::path data = folder.path() / c.what;
    fs::create_directories(data);
    SpawnedProgram program({"--play", "--levels", "2", "--resources", resources.string(), "--data", data.string()});
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 4) << program.errors();
    EXPECT_NE(program.output().find("  levels played: 1 of 2; passed over: 1, its map refused\n"), std::string::npos)
        << program.output();
    const std::string& errors = program.errors();
    const std::string said = "template 'Maps/Level01' (" + map.string() + ") cannot be read: " + c.is;
    EXPECT_EQ(Count(errors, said), 1u) << errors;
    // Past the file's one error, only each level of that map passed over names it.
    size_t passedOver = 0;
    for (size_t start = 0, end; start < errors.size(); start = end + 1) {
      end = std::min(errors.find('\n', start), errors.size());
      const std::string line = errors.substr(start, end - start);
      if (line.find("Maps/Level01") == std::string::npos || line.find(said) != std::string::npos) continue;
      EXPECT_NE(line.find("(map 'Maps/Level01') cannot be built: its map cannot be loaded; skipped to level"),
                std::string::npos)
          << line;
      ++passedOver;
    }
    EXPECT_GE(passedOver, 1u) << errors;
    for (const char* untrue : {"missing template", "no template there", "no stage to start", "holds no trigger"})
      EXPECT_EQ(errors.find(untrue), std::string::npos) << untrue << ": " << errors;
    EXPECT_NE(program.output().find("level 2 left: won"), std::string::npos) << program.output();
  }
}

}  // namespace
