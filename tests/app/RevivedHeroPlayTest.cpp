// A revived hero holds the spot the fallen one held. With a harmless manhole
// the hero chases a monster away from its spot in the eighteenth level's last
// stage and falls there; revived where it fell, it would hold that spot, from
// which the view cannot turn far enough for the propeller the stage waits for,
// and the level would never end.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <string>

#include "engine/platform/PrefsStore.h"
#include "EditedResources.h"
#include "SpawnedProgram.h"

namespace {

using apptest::EditedResources;
using apptest::SpawnedProgram;

struct Run {
  int seed;
  int fps;
};

class RevivedHero : public ::testing::TestWithParam<Run> {};

TEST_P(RevivedHero, HoldsTheFallenHerosSpotAndTheLevelEnds) {
  const EditedResources edited({{"Entities/MapElement/Interactive/Manhole.json", R"("type": "InteractiveManhole")",
                                 R"("type": "InteractiveManhole", "fields": {"atk": 0})"}});
  { engine::PrefsStore(edited.data() / "prefs.sqlite").SetInt("levelIndex", 17); }

  SpawnedProgram program({"--play", "--levels", "1", "--seed", std::to_string(GetParam().seed), "--fps",
                          std::to_string(GetParam().fps), "--resources", edited.resources().string(), "--data",
                          edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(280)), 0) << program.errors();
  EXPECT_NE(program.output().find("the hero fell: revive"), std::string::npos) << program.output();
  EXPECT_NE(program.output().find("level 18 left: won"), std::string::npos) << program.output();
}

INSTANTIATE_TEST_SUITE_P(SeedsAndRates, RevivedHero,
                         ::testing::Values(Run{1330, 23}, Run{1306, 23}, Run{7, 17}, Run{2, 30}),
                         [](const ::testing::TestParamInfo<Run>& info) {
                           return fmt::format("Seed{}At{}fps", info.param.seed, info.param.fps);
                         });

}  // namespace
