// Between two levels the scripted player visits each kind's shop and equips
// the best weapon it can have, takes a quick upgrade and the due sign-in,
// and never pays what the screen shows it cannot afford.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Json.h"
#include "engine/platform/Prefs.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"
#include "SpawnedProgram.h"

namespace apptest {
namespace {

struct Stored {
  int32_t levelIndex = 0;
  int32_t signins = 0;  // days already taken
  std::optional<int32_t> coins;  // none: the starting balance
  std::optional<int32_t> gems;
};

struct Played {
  DesktopExit exit = DesktopExit::Ok;
  std::string transcript;
  std::vector<std::string> errors;
};

// Two levels from the stored progress and balances.
Played PlayTwoLevels(const Stored& stored) {
  TempFolder data;
  {
    engine::Engine::ResetProcessState();
    engine::Engine engine({.persistentDataPath = data.path()});
    engine::InstallAllLayers(engine);
    engine::Prefs::SetInt("levelIndex", stored.levelIndex);
    engine::Prefs::SetInt("__signin__times__", stored.signins);
    if (stored.coins) engine::Prefs::SetInt("coin", *stored.coins);
    if (stored.gems) engine::Prefs::SetInt("gem", *stored.gems);
    engine::Prefs::Save();
  }
  DesktopOptions options;
  options.play = true;
  options.levels = 2;
  options.fps = 30;
  options.seconds = 1200;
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
  played.transcript = ReadAll(out);
  std::fclose(out);
  std::fclose(err);
  return played;
}

int LinesMatching(const std::string& text, const std::regex& pattern) {
  int count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += std::regex_search(line, pattern) ? 1 : 0;
  return count;
}

int Count(const std::string& text, const std::regex& pattern) {
  return static_cast<int>(std::distance(std::sregex_iterator(text.begin(), text.end(), pattern), std::sregex_iterator()));
}

TEST(ScriptedHomeVisit, TwoLevelsVisitEachKindsShopOnceUpgradeAndSignInPayingOnlyWhatIsAffordable) {
  // A visit ends with what it equipped, or why it equipped nothing.
  const std::regex shop(R"(\] shop: (equipped \S+|left, no .+ owned or affordable))");
  const std::regex bought(R"(\] shop: bought \S+ for \d+ gems)");
  const std::regex upgrade(R"(\] quick upgrade: .+ to level \d+ for \d+ (coins|gems))");
  const std::regex negative(R"(\] (coins|gems) [-+]\d+ = -)");
  struct Case {
    const char* what;
    Stored stored;
    bool buys;      // the gems cover the next weapon
    bool upgrades;  // the coins cover an upgrade
    const char* signin;  // the sign-in's line
  };
  // Level index 2: the weapon button and the quick upgrades are open; the
  // second level's home screen opens the sign-in.
  const Case cases[] = {
      {"starting balances", {.levelIndex = 2}, true, true, R"(\] sign-in: day 1, \+100 coins)"},
      {"nothing to spend", {.levelIndex = 2, .coins = 0, .gems = 0}, false, false, R"(\] sign-in: day 1, \+100 coins)"},
      {"a weapon day", {.levelIndex = 2, .signins = 6}, true, true, R"(\] sign-in: day 7, weapon 1004)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Played played = PlayTwoLevels(c.stored);
    EXPECT_EQ(played.exit, DesktopExit::Ok) << played.transcript;
    EXPECT_TRUE(played.errors.empty()) << "first error: " << (played.errors.empty() ? "" : played.errors.front());
    // The first home screen spends only the stored balances.
    const std::string firstHome = played.transcript.substr(0, played.transcript.find("] result: "));
    // Each kind's shop once of its own accord as its button shows (the primary
    // and secondary weapons' here, the skills' on the next home screen);
    // again only where the tutorial finger leads (the free gems it asked for
    // there may pay for the next weapon).
    EXPECT_EQ(Count(firstHome, shop), 2) << played.transcript;
    EXPECT_GE(Count(played.transcript, shop), 3) << played.transcript;
    EXPECT_EQ(Count(firstHome, bought), c.buys ? 1 : 0) << played.transcript;
    EXPECT_EQ(Count(firstHome, upgrade), c.upgrades ? 1 : 0) << played.transcript;
    EXPECT_EQ(Count(played.transcript, std::regex(R"(\] sign-in: )")), 1) << played.transcript;
    EXPECT_EQ(Count(played.transcript, std::regex(c.signin)), 1) << played.transcript;
    EXPECT_EQ(Count(played.transcript, negative), 0) << played.transcript;
    EXPECT_EQ(Count(played.transcript, std::regex(R"(\] shop: equipped none)")), 0) << played.transcript;
    // Coming back from the shop is the same level's home screen, not a level
    // left unplayed: each level begins once, and again only after a failed try
    // (a hero with nothing to spend may fall on the harbour).
    EXPECT_EQ(Count(played.transcript, std::regex(R"(\] level \d+: map )")),
              2 + Count(played.transcript, std::regex(R"( left: failed)")))
        << played.transcript;
  }
}

// The home visit waits for each answer in the clock the answer comes in: a
// reward video pays after the desktop library has played it over its frames,
// a payment in the frames after its tap. So at the fewest and the most frames
// a second the player accepts, every gain of the home visit that the
// analytics tell of has its line in the transcript, and no tap the game
// answered is said to have gone unanswered.
TEST(ScriptedHomeVisit, EachHomeVisitGainTheAnalyticsTellOfHasItsLineAtTheFewestAndMostFramesASecond) {
  // An analytics event of a gain, and the transcript's line of it.
  struct Gain {
    const char* event;
    const char* method;  // the start of its method; none: any
    const char* coinType;  // none: no currency
    std::string line;  // a pattern; {} stands for the amount
  };
  const Gain gains[] = {
      {"gt_get_coins", "ad", "diamond", R"(\] free gems: \+{}$)"},
      {"gt_get_coins", "signin_", "coin", R"(\] sign-in: day \d+, \+{} coins$)"},
      {"gt_get_coins", "signin_", "diamond", R"(\] sign-in: day \d+, \+{} gems$)"},
      {"gt_get_equ", nullptr, nullptr, R"(\] (shop: bought \S+ for \d+ gems|sign-in: day \d+, weapon \S+)$)"},
      {"gt_equ_growup", nullptr, nullptr, R"(\] quick upgrade: .+ to level \d+ for \d+ (coins|gems)$)"},
  };
  const std::vector<std::vector<std::string>> runs = {
      {"--seed", "1200", "--fps", "10"}, {"--seed", "7", "--fps", "10"},
      {"--seed", "1200", "--fps", "240"}, {"--seed", "7", "--fps", "240"}};
  const TempFolder folder;
  std::vector<std::unique_ptr<SpawnedProgram>> programs;
  std::vector<SpawnedProgram*> playing;
  for (size_t i = 0; i < runs.size(); ++i) {
    std::filesystem::create_directories(folder.path() / std::to_string(i));
    // The first level, then the home screen that goes to the shop for the first time.
    std::vector<std::string> args = {"--play", "--levels", "2", "--data", (folder.path() / std::to_string(i)).string()};
    args.insert(args.end(), runs[i].begin(), runs[i].end());
    programs.push_back(std::make_unique<SpawnedProgram>(args));
    playing.push_back(programs.back().get());
  }
  const std::vector<int> exits = WaitForAll(playing, std::chrono::seconds(280));
  for (size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(runs[i][1] + " at " + runs[i][3] + " fps");
    SpawnedProgram& program = *programs[i];
    ASSERT_EQ(exits[i], 0) << program.errors();
    const std::string transcript = program.output();
    EXPECT_EQ(program.errors().find("went unanswered"), std::string::npos) << program.errors();
    std::map<std::string, int> told;  // a line's pattern -> the gains the analytics tell of it
    int freeGems = 0;
    std::ifstream analytics(folder.path() / std::to_string(i) / "analytics.jsonl");
    for (std::string line; std::getline(analytics, line);) {
      const std::optional<engine::Json> event = engine::ParseJson(line);
      ASSERT_TRUE(event && event->is_object()) << line;
      const engine::Json params = event->value("params", engine::Json::object());
      const std::string method = params.value("method", "");
      for (const Gain& gain : gains) {
        if (event->value("event", "") != gain.event || (gain.method && method.rfind(gain.method, 0) != 0) ||
            (gain.coinType && params.value("coin_type", "") != gain.coinType))
          continue;
        std::string pattern = gain.line;
        if (const size_t at = pattern.find("{}"); at != std::string::npos)
          pattern.replace(at, 2, params.value("coin_num", "?"));
        ++told[pattern];
        freeGems += std::string(gain.method ? gain.method : "") == "ad";
      }
    }
    EXPECT_GT(freeGems, 0) << "the shop's free gems were paid";
    for (const auto& [pattern, times] : told)
      EXPECT_EQ(LinesMatching(transcript, std::regex(pattern)), times) << pattern;
  }
}

// A folder as a run stopped on level 6's home screen leaves it, every kind
// owned and equipped: the home screen shows three upgrade cards, the third
// over the Skills button, and the settings are opened on it between the
// shops. A tap never lands on what covers its button (a card, a popup): at
// the fewest and the most frames a second no weapon button fails to open its
// shop, each kind's shop opens once, and no warning is given.
TEST(ScriptedHomeVisit, AResumedHomeScreenWithThreeCardsOpensEachKindsShopAndTapsNothingUnderACover) {
  const TempFolder folder;
  const std::vector<std::string> rates = {"10", "60", "240"};
  std::vector<std::unique_ptr<SpawnedProgram>> programs;
  std::vector<SpawnedProgram*> playing;
  for (const std::string& fps : rates) {
    const std::filesystem::path data = folder.path() / fps;
    std::filesystem::create_directories(data);
    {
      engine::Engine::ResetProcessState();
      engine::Engine engine({.persistentDataPath = data});
      engine::InstallAllLayers(engine);
      // The store as the stopped run left it, less its ad counters.
      const std::vector<std::pair<const char*, int>> numbers = {
          {"currentLevelUseTimesPrimaryWeapon10011", 1}, {"playRewardsVideoTimes", 20}, {"coin", 1256},
          {"levelIndex", 5}, {"upgradeWeaponCompleted", 1}, {"PrimaryWeapon1001level", 2},
          {"gem", 10}, {"guideBuyPrimaryWeaponCompleted", 1}, {"PrimaryWeapon1002", 1},
          {"PrimaryWeapon1002level", 6}, {"currentLevelUseTimesPrimaryWeapon10023", 1}, {"hasShowUnlockWeapon_2", 1},
          {"guideBuySecondaryWeaponCompleted", 1}, {"SecondaryWeapon2001", 1}, {"currentLevelUseTimesPrimaryWeapon10024", 1},
          {"currentLevelUseTimesSecondaryWeapon20011", 2}, {"hasShowUnlockWeapon_3", 1}, {"hasShowWeaponRecommend3", 1},
          {"recommendTimesPrimaryWeapon1003", 1}, {"__signin__times__", 1}, {"mecha_noadsget_times", 1},
          {"currentLevelUseTimesPrimaryWeapon10026", 2}, {"hasShowUnlockWeapon_4", 1}, {"hasShowWeaponRecommend4", 1},
          {"recommendTimesPrimaryWeapon1004", 1}, {"guideBuySkillWeaponCompleted", 1}, {"SkillWeapon3001", 1},
          {"SkillWeapon3001level", 5}, {"SecondaryWeapon2001level", 2}, {"currentLevelUseTimesSecondaryWeapon20012", 4},
          {"currentLevelUseTimesSkillWeapon30012", 1}, {"hasShowUnlockWeapon_5", 1}, {"hasShowWeaponRecommend5", 1},
          {"recommendTimesPrimaryWeapon1005", 1}, {"TalentData_5", 1}, {"_currenttalentlotterytimes_", 2},
          {"PrimaryWeapon1004", 1}, {"currentLevelUseTimesPrimaryWeapon10041", 3}, {"currentLevelUseTimesSkillWeapon30015", 3},
          {"TalentData_5level", 2}, {"__firstContinue", 0},
      };
      for (const auto& [key, value] : numbers) engine::Prefs::SetInt(key, value);
      engine::Prefs::SetString("selected_primaryweapon_key", "1004");
      engine::Prefs::SetString("selected_secondaryweapon_key", "2001");
      // Taken today: no sign-in page opens.
      engine::Prefs::SetString("__next_signin_time__", "99999999999");
      engine::Prefs::SetString("selected_skillweapon_key", "3001");
      engine::Prefs::Save();
    }
    programs.push_back(std::make_unique<SpawnedProgram>(
        std::vector<std::string>{"--play", "--levels", "1", "--seed", "1", "--fps", fps, "--data", data.string()}));
    playing.push_back(programs.back().get());
  }
  const std::vector<int> exits = WaitForAll(playing, std::chrono::seconds(280));
  const std::regex shop(R"(\] shop: (equipped .+|left, no .+ owned or affordable)$)");
  for (size_t i = 0; i < rates.size(); ++i) {
    SCOPED_TRACE(rates[i] + " fps");
    const SpawnedProgram& program = *programs[i];
    ASSERT_EQ(exits[i], 0) << program.errors();
    EXPECT_EQ(program.errors().find("scripted player:"), std::string::npos) << program.errors();
    const std::string firstHome = program.output().substr(0, program.output().find("] trigger "));
    EXPECT_NE(firstHome.find("] popup closed: SettingPopupPanel"), std::string::npos) << program.output();
    EXPECT_EQ(LinesMatching(firstHome, shop), 3) << program.output();
    EXPECT_EQ(LinesMatching(firstHome, std::regex(R"(\] shop: equipped Air Strike$)")), 1) << program.output();
  }
}

}  // namespace
}  // namespace apptest
