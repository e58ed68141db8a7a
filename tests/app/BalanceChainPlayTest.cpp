// The transcript tells every change of coins and gems in the frame the game
// makes it, whatever scene is up and in the frames of a scene change: its
// balance lines lead, each from the last one told, to every balance a level
// line states, and each try's lines add up to its "level N left" figures.
// Held over the recorded transcript and over runs of the real program at
// seeds and frame rates of their own, among them declines whose payment
// lands in the frame the level is left.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "BalanceChain.h"
#include "SpawnedProgram.h"

namespace {

using apptest::BalanceChainBreaks;
using apptest::SpawnedProgram;

std::string Breaks(const std::string& transcript) {
  return fmt::format("{}", fmt::join(BalanceChainBreaks(transcript), "\n"));
}

TEST(BalanceChain, TheRecordedTranscriptTellsEveryChange) {
  const std::string transcript =
      ReadText(engine::DefaultResourcesPath().parent_path() / "tests" / "app" / "every-level.transcript");
  ASSERT_NE(transcript.find("the hero fell: no thanks (the countdown runs out)"), std::string::npos);
  EXPECT_EQ(Breaks(transcript), "");
}

// The checker itself: a payment left untold shows where the next level starts.
TEST(BalanceChain, AnUntoldPaymentBreaksTheChain) {
  const std::string untold =
      "[    1.00s] level 6: map Maps/Level07 (boss fight), coins 868, gems 20\n"
      "[    2.00s] coins +252 = 1120\n"
      "[    3.00s] level 6 left: failed, 1 spawned, 1 killed, 0 revives, coins +387, gems +0, 3.00 s of game time\n"
      "[    3.00s] level 6: map Maps/Level07 (boss fight), coins 1255, gems 20\n";
  EXPECT_EQ(BalanceChainBreaks(untold),
            (std::vector<std::string>{"line 3: level 6 left with coins +387, but its lines add up to +252",
                                      "line 4: level 6 starts with coins 1255, but the last told was 1120"}));
}

// Whether a "no thanks" paid with no interstitial between it and the scene
// change: the analytics event after its coins is the ad's failed end.
bool DeclinedWithoutAd(const std::string& analytics) {
  std::istringstream lines(analytics);
  bool paid = false;
  for (std::string line; std::getline(lines, line);) {
    if (paid && line.find(R"("event":"gt_ad_show_end")") != std::string::npos &&
        line.find(R"("ad_position":"inter_continue")") != std::string::npos &&
        line.find(R"("result":"failed")") != std::string::npos)
      return true;
    paid = line.find(R"("method":"continue-nothanks")") != std::string::npos;
  }
  return false;
}

struct HeldOutRun {
  uint32_t seed;
  int fps;
  bool declinesWithoutAd;  // the run holds a "no thanks" that plays no ad
};

// Every run's first fall is declined by letting the free revive's countdown
// run out, which plays no ad; some runs decline a later revive with no ad too.
constexpr HeldOutRun kHeldOutRuns[] = {
    {1312, 30, true},
    {1302, 17, true},
    {1347, 23, false},
    {1333, 10, false},
};

// One campaign a case, so that each is timed on its own.
class HeldOutBalanceChain : public ::testing::TestWithParam<HeldOutRun> {};

TEST_P(HeldOutBalanceChain, EveryChangeIsTold) {
  const HeldOutRun& run = GetParam();
  TempFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  SpawnedProgram program({"--play", "--seed", std::to_string(run.seed), "--fps", std::to_string(run.fps), "--data",
                          data.string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(std::chrono::seconds(290)), 0) << program.errors();
  const std::string& transcript = program.output();
  EXPECT_NE(transcript.find("the hero fell: no thanks (the countdown runs out)"), std::string::npos);
  if (run.declinesWithoutAd) {
    EXPECT_TRUE(DeclinedWithoutAd(ReadText(data / "analytics.jsonl")));
  }
  EXPECT_EQ(Breaks(transcript), "");
}

INSTANTIATE_TEST_SUITE_P(SeedsAndRates, HeldOutBalanceChain, ::testing::ValuesIn(kHeldOutRuns),
                         [](const ::testing::TestParamInfo<HeldOutRun>& info) {
                           return fmt::format("Seed{}At{}fps", info.param.seed, info.param.fps);
                         });

}  // namespace
