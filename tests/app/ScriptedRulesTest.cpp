// The scripted player's fixed rules of the seed: each choice that may go
// either way is its own, so every pairing of a weapon trial and a revive
// comes up on some tries, and the rules read as stated over the whole seed
// range, its top included.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/ScriptedPlayer.h"
#include "engine/core/Log.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

using Rule = ScriptedPlayer::Rule;

// A trial makes the hero stronger, so a fall comes mostly on tries without
// one: if the two rules shared their choice, those falls would all be
// revived (or all declined) and no level but a boss fight would be failed.
TEST(ScriptedRules, TheTrialAndTheReviveChooseIndependentlyAcrossTheSeedRange) {
  for (const uint32_t first : {1u, 2'000'000'000u, 4294967295u - 3000u}) {
    SCOPED_TRACE(fmt::format("seeds from {}", first));
    int pairs[2][2] = {};
    int total = 0;
    for (uint32_t seed = first; seed < first + 3000u; ++seed)
      for (int32_t level = 1; level <= 24; ++level)
        for (int32_t tries = 0; tries < 2; ++tries) {
          const bool trial = ScriptedPlayer::Coin(seed, level, tries, Rule::trial);
          const bool revive = ScriptedPlayer::Coin(seed, level, tries, Rule::revive);
          ++pairs[trial][revive];
          ++total;
        }
    for (int trial = 0; trial < 2; ++trial)
      for (int revive = 0; revive < 2; ++revive) {
        SCOPED_TRACE(fmt::format("trial {}, revive {}", trial, revive));
        EXPECT_NEAR(pairs[trial][revive], total / 4.0, total * 0.02);
      }
  }
}

TEST(ScriptedRules, AFallIsRevivedByTheRunsFallsTheCoinAndTheTriesBefore) {
  struct Case {
    int32_t triesBefore;
    int32_t runFalls;
    const char* expected;  // "declined", "revived" or "coin"
  };
  const Case cases[] = {
      {0, 0, "declined"}, {3, 0, "declined"},  // the run's first fall
      {0, 1, "revived"},  {2, 1, "revived"},   // its second
      {0, 2, "coin"},     {0, 9, "coin"},      // a level's first try
      {1, 2, "revived"},  {7, 5, "revived"},   // a try after a failed one
  };
  for (const Case& c : cases) {
    for (const uint32_t seed : {0u, 1u, 77u, 4294967295u}) {
      for (int32_t level = 1; level <= 24; ++level) {
        SCOPED_TRACE(fmt::format("seed {}, level {}, {} tries before, {} falls", seed, level, c.triesBefore,
                                 c.runFalls));
        const bool expected = std::string(c.expected) == "coin"
                                  ? ScriptedPlayer::Coin(seed, level, c.triesBefore, Rule::revive)
                                  : std::string(c.expected) == "revived";
        EXPECT_EQ(ScriptedPlayer::RevivesFall(seed, level, c.triesBefore, c.runFalls), expected);
      }
    }
  }
}

// Through the real run: the first level's result takes its video exactly
// when seed + 1 is a multiple of 3, at the top of the seed range too.
TEST(ScriptedRules, TheVideoIsTakenWhenSeedPlusLevelIsAMultipleOfThreeUpToTheTopSeed) {
  for (const uint32_t seed : {2u, 3u, 4294967294u, 4294967295u}) {
    SCOPED_TRACE(fmt::format("seed {}", seed));
    TempFolder data;
    DesktopOptions options;
    options.play = true;
    options.levels = 1;
    options.fps = 30;
    options.seconds = 1200;
    options.seed = seed;
    options.data = data.path();
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    DesktopExit exit;
    {
      engine::LogCapture log;
      exit = DesktopRun(options, out, err).Run();
    }
    const std::string transcript = ReadAll(out);
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(exit, DesktopExit::Ok) << transcript;
    EXPECT_NE(transcript.find(fmt::format("rules of seed {}: ", seed)), std::string::npos);
    const bool multiple = (static_cast<uint64_t>(seed) + 1) % 3 == 0;
    const size_t result = transcript.find("] result: level won, reward ");
    ASSERT_NE(result, std::string::npos) << transcript;
    const std::string line = transcript.substr(result, transcript.find('\n', result) - result);
    EXPECT_EQ(line.find(", video for x") != std::string::npos, multiple) << line;
  }
}

}  // namespace
}  // namespace apptest
