// The scripted player plays every level of the data set from the home
// screen's first touch to its result, seeded and at a fixed frame time, with
// nothing going wrong on the way, plays them the same way twice, and plays
// them as the optimised build did when it recorded the transcript kept
// beside this test (scripts/record-play records it again), so a run found
// in one build replays in the other.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "CoverageReportGroup.h"

namespace apptest {
namespace {

struct Played {
  DesktopExit exit = DesktopExit::Ok;
  std::string transcript;  // without the real times
  std::string analytics;   // the analytics stream the game wrote
  std::vector<std::string> errors;
};

// Every level, or the first `levels`, at a seed and frame rate.
Played PlayAll(uint32_t seed = 7, int fps = 30, int levels = 0) {
  TempFolder data;
  DesktopOptions options;
  options.play = true;
  options.fps = fps;
  options.seconds = 3600;
  options.seed = seed;
  options.levels = levels;
  options.data = data.path();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  Played played;
  {
    engine::LogCapture log;
    played.exit = DesktopRun(options, out, err).Run();
    for (const engine::LogLine& line : log.lines())
      if (line.level == engine::LogLevel::Error) played.errors.push_back(line.text);
  }
  // Real time is the one thing two runs may not share; the summary's data paths differ too.
  static const std::regex real(R"( \(\d+\.\d+ s real\)|, [\d.]+ s on the wall clock)");
  std::istringstream lines(ReadAll(out));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("  data:", 0) != 0 && line.rfind("  analytics:", 0) != 0 && line.rfind("desktop edition:", 0) != 0)
      played.transcript += std::regex_replace(line, real, "") + "\n";
  std::fclose(out);
  std::fclose(err);
  std::ifstream stream(data.path() / "analytics.jsonl");
  played.analytics.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  return played;
}

// Set by scripts/record-play, which runs this test in the optimised build.
constexpr const char* kRecordVariable = "SHOOTER_RECORD_PLAY";

std::filesystem::path RecordedTranscript() {
  return engine::DefaultResourcesPath().parent_path() / "tests" / "app" / "every-level.transcript";
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Where two transcripts part: the first differing line with a few lines of
// each side from there on, or empty when they are the same.
std::string FirstDifference(const std::string& expected, const std::string& actual) {
  const std::vector<std::string> want = Lines(expected);
  const std::vector<std::string> got = Lines(actual);
  size_t at = 0;
  while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
  if (at == want.size() && at == got.size()) return {};
  constexpr size_t kShown = 6;
  std::string text = fmt::format("the transcripts part at line {}\n", at + 1);
  for (const auto& [title, lines] : {std::pair{"recorded", &want}, std::pair{"played", &got}}) {
    text += fmt::format("{}:\n", title);
    for (size_t i = at; i < std::min(lines->size(), at + kShown); ++i) text += "  " + (*lines)[i] + "\n";
    if (at >= lines->size()) text += "  (the end)\n";
  }
  return text;
}

// The coverage report's line of kinds that never acted.
std::smatch NotExercised(const std::string& transcript) {
  static const std::regex line(R"(  not exercised: ([^\n]*))");
  std::smatch match;
  std::regex_search(transcript, match, line);
  return match;
}

// The casts the coverage report counts over every skill.
int SkillsCast(const std::string& transcript) {
  static const std::regex line(R"(  skills cast: ([^\n]*))");
  static const std::regex count(R"( (\d+)(,|$))");
  std::smatch match;
  if (!std::regex_search(transcript, match, line)) return -1;
  const std::string casts = match[1].str();
  int total = 0;
  for (std::sregex_iterator it(casts.begin(), casts.end(), count), end; it != end; ++it) total += std::stoi((*it)[1]);
  return total;
}

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The transcript says what happened: each spawn as it is made, with the hit
// points it is born with, so before its kill; a popup's close once, when it
// closes (the buy reminder opens once a level); and a shop visit that
// equips nothing says why.
void ExpectTranscriptSaysWhatHappened(const std::string& transcript) {
  static const std::regex spawned(R"(\] spawned (\S+) \((-?\d+) hp\)$)");
  static const std::regex killed(R"(\] killed (\S+)$)");
  std::map<std::string, int> alive;  // spawned less killed, by name
  int reminderCloses = 0;
  std::istringstream lines(transcript);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    std::smatch m;
    if (std::regex_search(line, m, spawned)) {
      ++alive[m[1]];
      EXPECT_GT(std::stoi(m[2]), 0) << "line " << number << ": " << line;
    } else if (std::regex_search(line, m, killed)) {
      EXPECT_GT(alive[m[1]]--, 0) << "line " << number << ", a kill before its spawn: " << line;
    } else if (line.find("] popup closed: RecommendBuyPanel") != std::string::npos) {
      EXPECT_EQ(++reminderCloses, 1) << "line " << number << ", closed again in the same level: " << line;
    } else if (line.find(" left: ") != std::string::npos) {
      reminderCloses = 0;
    }
    EXPECT_EQ(line.find("] shop: equipped none"), std::string::npos) << "line " << number;
  }
}

TEST(PlayEveryLevel, EachLevelEndsInItsResultWithoutErrorsAndTheSameSeedPlaysTheSame) {
  const Played first = PlayAll();
  EXPECT_EQ(first.exit, DesktopExit::Ok) << first.transcript;
  EXPECT_TRUE(first.errors.empty()) << "first error: " << (first.errors.empty() ? "" : first.errors.front());
  const int levels = Count(first.transcript, " left: won");
  EXPECT_GT(levels, 0);
  EXPECT_EQ(Count(first.transcript, "] result: "), levels);
  EXPECT_NE(first.transcript.find("  levels played: " + std::to_string(levels) + " of " + std::to_string(levels)),
            std::string::npos);

  // The data set holds a turret and a mecha, and the player takes both.
  EXPECT_GT(Count(first.transcript, "offer taken: BatteryUpgradePanel"), 0);
  EXPECT_GT(Count(first.transcript, "offer taken: MechaConfirmPanel"), 0);
  EXPECT_GT(Count(first.transcript, "] killed "), 0);

  // The hero falls: once revived, and once not, so that level fails and is played again.
  EXPECT_GT(Count(first.transcript, "the hero fell: revive"), 0);
  EXPECT_GT(Count(first.transcript, "the hero fell: no thanks"), 0);
  EXPECT_GT(Count(first.transcript, " left: failed"), 0);

  // Each tap on the skill button casts: the player taps it only where it shows.
  EXPECT_EQ(Count(first.transcript, "] skill used"), SkillsCast(first.transcript));

  ExpectTranscriptSaysWhatHappened(first.transcript);

  // Every kind of the data set acted that play can reach.
  const std::smatch missing = NotExercised(first.transcript);
  ASSERT_FALSE(missing.empty()) << "no coverage report";
  EXPECT_EQ(missing[1].str(), "none");

  // The transcript's kills of each won level are the game's own: a monster
  // made where one that is gone used to be is still a new one, and a bomber
  // that blows itself up is no kill in either. (The game reports each fall
  // as a failed end of play too.)
  static const std::regex gameKills(R"re("event":"gt_end_play".*"result":"success".*"kill_num":"(\d+)")re");
  static const std::regex transcriptKills(R"( left: won, \d+ spawned, (\d+) killed)");
  std::vector<int> byGame, byTranscript;
  for (std::sregex_iterator m(first.analytics.begin(), first.analytics.end(), gameKills), end; m != end; ++m)
    byGame.push_back(std::stoi((*m)[1]));
  for (std::sregex_iterator m(first.transcript.begin(), first.transcript.end(), transcriptKills), end; m != end; ++m)
    byTranscript.push_back(std::stoi((*m)[1]));
  ASSERT_EQ(byTranscript.size(), byGame.size());
  for (size_t level = 0; level < byGame.size(); ++level)
    EXPECT_EQ(byTranscript[level], byGame[level]) << "won level " << level + 1 << " of the run";

  // The report counts what the transcript shows: each kill (the hit that
  // fells a monster) and each showing of an offer the player answered.
  for (const auto& [kind, kills] : ReportGroup(first.transcript, "monsters killed"))
    EXPECT_EQ(kills, Count(first.transcript, "] killed " + kind + "\n")) << kind;
  const std::map<std::string, int> screens = ReportGroup(first.transcript, "screens and popups opened");
  for (const char* offer : {"WeaponRecommendPanel", "BatteryUpgradePanel", "MechaConfirmPanel"}) {
    const int answered = Count(first.transcript, std::string("offer taken: ") + offer + "\n") +
                         Count(first.transcript, std::string("popup closed: ") + offer + "\n");
    EXPECT_GT(answered, 0) << offer;
    EXPECT_EQ(screens.count(offer) ? screens.at(offer) : -1, answered) << offer;
  }

  const Played second = PlayAll();
  const std::string again = FirstDifference(first.transcript, second.transcript);
  EXPECT_TRUE(again.empty()) << "the second run plays otherwise than the first: " << again;

  const std::filesystem::path recorded = RecordedTranscript();
  if (std::getenv(kRecordVariable)) {
    ASSERT_FALSE(HasFailure()) << "nothing recorded: the run itself failed";
    std::ofstream(recorded, std::ios::binary) << first.transcript;
    std::printf("recorded %s\n", recorded.c_str());
    return;
  }
  std::ifstream in(recorded, std::ios::binary);
  ASSERT_TRUE(in) << recorded << " is missing: scripts/record-play records it";
  std::stringstream text;
  text << in.rdbuf();
  const std::string difference = FirstDifference(text.str(), first.transcript);
  EXPECT_TRUE(difference.empty()) << "this build plays otherwise than the optimised one that recorded " << recorded
                                  << " (when the change is meant, scripts/record-play records it again): "
                                  << difference;
}

// At few frames a second an interstitial plays for seconds after the buy
// reminder's "no thanks", while the player taps it again: the transcript
// still says the reminder closed once.
TEST(PlayEveryLevel, AtFewFramesASecondTheTranscriptStillSaysWhatHappened) {
  const Played played = PlayAll(808, 11, 21);
  EXPECT_EQ(played.exit, DesktopExit::Ok) << played.transcript;
  static const std::regex interstitial(R"re("event":"gt_ad_show","params":\{[^}]*"ad_position":"inter_end")re");
  EXPECT_TRUE(std::regex_search(played.analytics, interstitial)) << "no interstitial played";
  ExpectTranscriptSaysWhatHappened(played.transcript);
}

}  // namespace
}  // namespace apptest
