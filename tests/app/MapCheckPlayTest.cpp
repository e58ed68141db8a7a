// A map the check lets through is the one the real program wins: the
// garden's sponge seen only through a pane on the hero's own layer, which
// the hero's bullets pass.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/core/Engine.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace {

namespace fs = std::filesystem;
using apptest::SpawnedProgram;

TEST(MapCheckPlay, ASwitchSeenThroughAPaneOnTheHerosLayerIsPlayedToAWin) {
  const TempFolder folder;
  const fs::path resources = folder.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  const fs::path map = resources / "Maps" / "Level02.json";
  std::string text;
  {
    std::ifstream in(map);
    text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Between the third stage's place and the sponge, from the ground to above the camera.
  const std::string gate = R"({"name": "gate", )";
  ASSERT_NE(text.find(gate), std::string::npos);
  text.insert(text.find(gate), R"({"name": "pane", "layer": 9, "position": [0, 3, 30],
     "components": [{"type": "BoxCollider", "fields": {"size": [8, 8, 0.2]}}]},
    )");
  std::ofstream(map) << text;
  fs::create_directories(folder.path() / "data");

  SpawnedProgram program({"--play", "--levels", "2", "--resources", resources.string(), "--data",
                          (folder.path() / "data").string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 0) << program.errors();
  EXPECT_NE(program.output().find("level 2 left: won"), std::string::npos) << program.output();
  EXPECT_EQ(program.errors().find("level map 'Maps/Level02'"), std::string::npos) << program.errors();
}

}  // namespace
