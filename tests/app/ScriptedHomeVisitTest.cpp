// Between two levels the scripted player visits each kind's shop and equips
// the best weapon it can have, takes a quick upgrade and the due sign-in,
// and never pays what the screen shows it cannot afford.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <regex>
#include <string>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"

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

}  // namespace
}  // namespace apptest
