// The coverage report at the end of a played run counts what the run's
// transcript tells line by line: nodes entered, kills, results, casts and
// popups, whichever scene a level was played in (one rebuilt after a visit
// to the shop among them). Held over the recorded every-level transcript and
// over runs of the built program at several seeds and frame rates, one of
// them starting at a level whose home visit goes to the shop.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempFolder.h"
#include "CoverageReportGroup.h"
#include "SpawnedProgram.h"

namespace {

using apptest::ReportGroup;
using apptest::SpawnedProgram;
using apptest::WaitForAll;

int Lines(const std::string& transcript, const std::string& pattern) {
  const std::regex line(pattern);
  int count = 0;
  std::istringstream lines(transcript);
  for (std::string text; std::getline(lines, text);) count += std::regex_search(text, line) ? 1 : 0;
  return count;
}

// A count of the report and the transcript's lines of the same acts.
struct Told {
  const char* group;
  const char* kind;  // none: the group's kinds summed
  const char* line;
};

constexpr Told kTold[] = {
    {"node kinds entered", "BehaviorWorkflow.KeyPoint", R"(\] trigger \S+ entered$)"},
    {"results", "won", R"(\] level \d+ left: won, )"},
    {"results", "revived", R"(fell: revive$)"},
    {"results", "failed", R"(, the level is failed$)"},
    {"skills cast", nullptr, R"(\] skill used$)"},
    {"screens and popups opened", "GameSceneResult", R"(\] result: level won, )"},
    {"screens and popups opened", "GameSceneBonusResult", R"(\] result: bonus level won, )"},
    {"screens and popups opened", "GameSceneContinue", R"(\] the hero(, left alone,)? fell: )"},
    {"screens and popups opened", "PausePopupPanel", R"(\] pause: continue$)"},
    {"screens and popups opened", "SettingPopupPanel", R"(\] popup closed: SettingPopupPanel$)"},
    {"screens and popups opened", "RecommendBuyPanel", R"(\] popup closed: RecommendBuyPanel$)"},
    {"screens and popups opened", "WeaponRecommendPanel", R"(\] (offer taken|popup closed): WeaponRecommendPanel$)"},
    {"screens and popups opened", "BatteryUpgradePanel", R"(\] (offer taken|popup closed): BatteryUpgradePanel$)"},
    {"screens and popups opened", "MechaConfirmPanel", R"(\] (offer taken|popup closed): MechaConfirmPanel$)"},
};

// The transcript split into the tries of its levels, each from its "level N:" line.
std::vector<std::string> Tries(const std::string& transcript) {
  static const std::regex begins(R"(\] level \d+: map )");
  std::vector<std::string> tries;
  std::istringstream lines(transcript);
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_search(line, begins)) tries.emplace_back();
    if (!tries.empty()) tries.back() += line + "\n";
  }
  return tries;
}

void ExpectReportCountsWhatTheTranscriptTells(const std::string& transcript) {
  ASSERT_NE(transcript.find("\ncoverage:\n"), std::string::npos) << "no coverage report:\n" << transcript;
  for (const Told& told : kTold) {
    const std::map<std::string, int> group = ReportGroup(transcript, told.group);
    int counted = 0;
    if (told.kind) {
      ASSERT_TRUE(group.count(told.kind)) << told.group << " has no kind " << told.kind;
      counted = group.at(told.kind);
    } else {
      for (const auto& [kind, count] : group) counted += count;
    }
    EXPECT_EQ(counted, Lines(transcript, told.line)) << told.group << ": " << (told.kind ? told.kind : "all");
  }
  for (const auto& [kind, kills] : ReportGroup(transcript, "monsters killed"))
    EXPECT_EQ(kills, Lines(transcript, "\\] killed " + kind + "$")) << "kills of " << kind;
  // Each try that spawned a monster entered a spawn node.
  int spawningTries = 0;
  for (const std::string& attempt : Tries(transcript)) spawningTries += Lines(attempt, R"(\] spawned \S+ \()") > 0;
  const std::map<std::string, int> nodes = ReportGroup(transcript, "node kinds entered");
  const auto spawnNodes = nodes.find("BehaviorWorkflow.MonsterSpawn");
  EXPECT_GT(spawningTries, 0);
  EXPECT_GE(spawnNodes == nodes.end() ? 0 : spawnNodes->second, spawningTries);
}

TEST(CoverageReportPlay, TheRecordedEveryLevelReportCountsWhatItsTranscriptTells) {
  const std::filesystem::path recorded =
      engine::DefaultResourcesPath().parent_path() / "tests" / "app" / "every-level.transcript";
  std::ifstream in(recorded, std::ios::binary);
  ASSERT_TRUE(in) << recorded;
  std::stringstream text;
  text << in.rdbuf();
  ExpectReportCountsWhatTheTranscriptTells(text.str());
}

TEST(CoverageReportPlay, EachRunsReportCountsWhatItsTranscriptTellsAtEverySeedAndFrameRate) {
  struct Run {
    std::vector<std::string> args;
    std::string data;  // its data folder: a run given the one of the run before plays on from it
  };
  // Levels 2 and 4 go to the shop from their home screens; the second run
  // plays on from the first at level 2, whose home visit goes to the shop
  // before it is played.
  const std::vector<Run> runs = {
      {{"--seed", "7", "--fps", "30", "--levels", "1"}, "a"},
      {{"--seed", "7", "--fps", "30", "--levels", "1"}, "a"},
      {{"--seed", "1200", "--fps", "10", "--levels", "4"}, "b"},
      {{"--seed", "11", "--fps", "97", "--levels", "4"}, "c"},
      {{"--seed", "3", "--fps", "240", "--levels", "3"}, "d"},
  };
  const TempFolder folder;
  std::vector<std::unique_ptr<SpawnedProgram>> programs;
  std::vector<int> exits(runs.size(), -1);
  const auto play = [&](size_t i) {
    const std::filesystem::path data = folder.path() / runs[i].data;
    std::filesystem::create_directories(data);
    std::vector<std::string> args = {"--play", "--data", data.string()};
    args.insert(args.end(), runs[i].args.begin(), runs[i].args.end());
    programs.push_back(std::make_unique<SpawnedProgram>(args));
    return programs.back().get();
  };
  // The first run alone, then the rest at once.
  exits[0] = WaitForAll({play(0)}, std::chrono::seconds(120))[0];
  std::vector<SpawnedProgram*> rest;
  for (size_t i = 1; i < runs.size(); ++i) rest.push_back(play(i));
  const std::vector<int> restExits = WaitForAll(rest, std::chrono::seconds(160));
  std::copy(restExits.begin(), restExits.end(), exits.begin() + 1);
  for (size_t i = 0; i < runs.size(); ++i) {
    std::string shown = "run " + std::to_string(i + 1) + ":";
    for (const std::string& arg : runs[i].args) shown += " " + arg;
    SCOPED_TRACE(shown);
    ASSERT_EQ(exits[i], 0) << programs[i]->errors();
    ExpectReportCountsWhatTheTranscriptTells(programs[i]->output());
  }
  EXPECT_NE(programs[1]->output().find("] level 2: map "), std::string::npos) << "the second run plays on at level 2";
}

}  // namespace
