// What a played run tells the analytics stream of its gains, read from the
// stream a spawned program leaves in its data folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace {

namespace fs = std::filesystem;
using apptest::SpawnedProgram;

// A reward that pays nothing is no gain to tell of: with every scene reward
// at 0 coins, gems, energy and hit points, the played levels send no
// `gt_get_coins` event of 0, while the levels' own rewards are still told.
TEST(RewardEventsPlay, RewardsThatPayNothingAreNotToldOf) {
  const TempFolder folder;
  const fs::path resources = folder.path() / "resources";
  fs::copy(engine::DefaultResourcesPath(), resources, fs::copy_options::recursive);
  const fs::path table = resources / "SceneRewardTemplate.txt";
  std::string text = (std::stringstream() << std::ifstream(table).rdbuf()).str();
  // The last field of every row, its rewardValue.
  text = std::regex_replace(text, std::regex(R"(%\^%[0-9.]+(%-%|\s*$))"), "%^%0$1");
  const std::regex zero(R"(%\^%0(%-%|\s*$))");
  ASSERT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), zero), std::sregex_iterator()), 5) << text;
  std::ofstream(table) << text;
  const fs::path data = folder.path() / "data";
  fs::create_directories(data);
  SpawnedProgram program({"--play", "--levels", "2", "--resources", resources.string(), "--data", data.string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(300)), 0) << program.errors();
  int gains = 0;
  std::ifstream analytics(data / "analytics.jsonl");
  for (std::string line; std::getline(analytics, line);) {
    const std::optional<engine::Json> event = engine::ParseJson(line);
    ASSERT_TRUE(event && event->is_object()) << line;
    if (event->value("event", "") != "gt_get_coins") continue;
    ++gains;
    EXPECT_NE((*event)["params"].value("coin_num", ""), "0") << line;
  }
  EXPECT_GT(gains, 0) << "the levels' rewards are told";
}

}  // namespace
