// The hero's upgrades matter: the scripted player plays the same level, from
// the same seed at the same frame rate, once as a new player who reached it
// with nothing to spend and once with every weapon owned at its last level
// and every talent at its last. The new player's hero falls on its first
// try; the upgraded hero clears the level with most of its hit points left.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <regex>
#include <string>
#include <utility>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "support/ReadAll.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

// The nineteenth level: the square's three fights, late in the campaign.
constexpr int32_t kLevelIndex = 18;

// How the level's first try went, read from the transcript.
struct Try {
  int32_t heroHP = 0;  // the level's hero at the start
  bool won = false;
  int lost = 0;        // hit points the hero lost, a fall counting the rest of its life
  std::string transcript;
};

// Owns every weapon of the shop at its last level and every talent at its last.
void StoreEveryUpgrade() {
  const auto main = MainTemplate::Lis().front();
  const auto own = [](const std::string& id, size_t levels) {
    engine::Prefs::SetInt(id, 1);
    engine::Prefs::SetInt(id + "level", static_cast<int32_t>(levels));
  };
  for (const auto& row : main->shopPrimaryWeaponList) own("PrimaryWeapon" + row->key, row->levelList.size());
  for (const auto& row : main->shopSecondaryWeaponList) own("SecondaryWeapon" + row->key, row->levelList.size());
  for (const auto& row : main->shopSkillWeaponList) own("SkillWeapon" + row->key, row->levelList.size());
  for (const auto& row : main->talentList) own("TalentData_" + row->key, row->levelList.size());
}

Try PlayTheLevel(uint32_t seed, int32_t fps, bool upgraded) {
  TempFolder data;
  Try played;
  {
    engine::Engine::ResetProcessState();
    engine::Engine engine({.persistentDataPath = data.path()});
    engine::InstallAllLayers(engine);
    engine::Prefs::SetInt("levelIndex", kLevelIndex);
    engine::Prefs::SetInt("coin", 0);
    engine::Prefs::SetInt("gem", 0);
    if (upgraded) StoreEveryUpgrade();
    engine::Prefs::Save();
    played.heroHP = MainTemplate::Lis().front()->levelList.at(kLevelIndex)->playerHP;
  }
  DesktopOptions options;
  options.play = true;
  options.levels = 1;
  options.fps = fps;
  options.seconds = 1200;
  options.seed = seed;
  options.data = data.path();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    engine::LogCapture log;
    DesktopRun(options, out, err).Run();
  }
  played.transcript = ReadAll(out);
  std::fclose(out);
  std::fclose(err);

  // The first try: up to the first line that says how the level was left.
  static const std::regex hit(R"(\] the hero was hit: (\d+) hp left)");
  static const std::regex left(R"(\] level \d+ left: (won|failed), )");
  int hp = played.heroHP;
  std::smatch match;
  const std::string& text = played.transcript;
  const size_t end = std::regex_search(text, match, left) ? static_cast<size_t>(match.position(0)) : text.size();
  played.won = end < text.size() && match[1] == "won";
  const std::string firstTry = text.substr(0, end);
  for (std::sregex_iterator m(firstTry.begin(), firstTry.end(), hit), last; m != last; ++m) {
    const int now = std::stoi((*m)[1]);
    played.lost += std::max(hp - now, 0);
    hp = now;
  }
  return played;
}

TEST(UpgradesMatter, TheNewPlayersHeroFallsWhereTheUpgradedOneClearsTheLevel) {
  for (const auto& [seed, fps] : {std::pair{1u, 30}, std::pair{2u, 60}, std::pair{3u, 120}}) {
    SCOPED_TRACE(fmt::format("seed {} at {} fps", seed, fps));
    const Try base = PlayTheLevel(seed, fps, false);
    const Try upgraded = PlayTheLevel(seed, fps, true);
    EXPECT_FALSE(base.won) << "the new player's hero lost " << base.lost << " hit points\n" << base.transcript;
    EXPECT_GE(base.lost, base.heroHP);
    ASSERT_TRUE(upgraded.won) << upgraded.transcript;
    EXPECT_LT(upgraded.lost * 4, upgraded.heroHP) << "the upgraded hero lost " << upgraded.lost << " hit points";
  }
}

}  // namespace
}  // namespace apptest
