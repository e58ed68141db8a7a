// The scripted player plays every level of the data set from the home
// screen's first touch to its result, seeded and at a fixed frame time, with
// nothing going wrong on the way, and plays them the same way twice.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/core/Log.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

struct Played {
  DesktopExit exit = DesktopExit::Ok;
  std::string transcript;  // without the real times
  std::string analytics;   // the analytics stream the game wrote
  std::vector<std::string> errors;
};

std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string all;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) all.append(buffer, n);
  return all;
}

Played PlayAll() {
  TempFolder data;
  DesktopOptions options;
  options.play = true;
  options.fps = 30;
  options.seconds = 3600;
  options.seed = 7;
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
  static const std::regex real(R"(\(\d+\.\d+ s real\)|[\d.]+ s on the wall clock)");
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

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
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

  // Every monster the game counts as killed is in the transcript: a monster
  // made where one that is gone used to be is still a new one.
  static const std::regex gameKills(R"re("event":"gt_end_play".*"kill_num":"(\d+)")re");
  static const std::regex transcriptKills(R"( left: \w+, \d+ spawned, (\d+) killed)");
  std::vector<std::string> byGame, byTranscript;
  for (std::sregex_iterator m(first.analytics.begin(), first.analytics.end(), gameKills), end; m != end; ++m)
    byGame.push_back((*m)[1]);
  for (std::sregex_iterator m(first.transcript.begin(), first.transcript.end(), transcriptKills), end; m != end; ++m)
    byTranscript.push_back((*m)[1]);
  EXPECT_EQ(byTranscript, byGame);

  const Played second = PlayAll();
  EXPECT_EQ(second.transcript, first.transcript);
}

}  // namespace
}  // namespace apptest
