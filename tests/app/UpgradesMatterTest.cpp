// The hero's upgrades matter: the scripted player plays the same level, from
// the same seed, once as a new player who reached it with nothing to spend
// and once with every weapon owned at its last level and every talent at
// its last, and the upgraded hero clears the level far sooner and loses far
// fewer hit points.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>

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
#include "support/TempFolder.h"

namespace apptest {
namespace {

// The ninth level: the later garden, whose waves hurt a new player's hero.
constexpr int32_t kLevelIndex = 8;

// How the level's first try went, read from the transcript.
struct Try {
  bool won = false;
  double seconds = 0;  // game time of the try
  int lost = 0;        // hit points the hero lost, a fall counting the rest of its life
  std::string transcript;
};

std::string ReadAll(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string all;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) all.append(buffer, n);
  return all;
}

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

Try PlayTheLevel(uint32_t seed, bool upgraded) {
  TempFolder data;
  int32_t heroHP = 0;
  {
    engine::Engine::ResetProcessState();
    engine::Engine engine({.persistentDataPath = data.path()});
    engine::InstallAllLayers(engine);
    engine::Prefs::SetInt("levelIndex", kLevelIndex);
    engine::Prefs::SetInt("coin", 0);
    engine::Prefs::SetInt("gem", 0);
    if (upgraded) StoreEveryUpgrade();
    engine::Prefs::Save();
    heroHP = MainTemplate::Lis().front()->levelList.at(kLevelIndex)->playerHP;
  }
  DesktopOptions options;
  options.play = true;
  options.levels = 1;
  options.fps = 30;
  options.seconds = 1200;
  options.seed = seed;
  options.data = data.path();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    engine::LogCapture log;
    DesktopRun(options, out, err).Run();
  }
  Try played;
  played.transcript = ReadAll(out);
  std::fclose(out);
  std::fclose(err);

  // The first try: up to the first line that says how the level was left.
  static const std::regex hit(R"(\] the hero was hit: (\d+) hp left)");
  static const std::regex left(R"(\] level \d+ left: (won|failed), .*, ([\d.]+) s of game time)");
  int hp = heroHP;
  std::smatch match;
  const std::string& text = played.transcript;
  const size_t end = std::regex_search(text, match, left) ? static_cast<size_t>(match.position(0)) : text.size();
  if (end < text.size()) {
    played.won = match[1] == "won";
    played.seconds = std::stod(match[2]);
  }
  const std::string firstTry = text.substr(0, end);
  for (std::sregex_iterator m(firstTry.begin(), firstTry.end(), hit), last; m != last; ++m) {
    const int now = std::stoi((*m)[1]);
    played.lost += std::max(hp - now, 0);
    hp = now;
  }
  return played;
}

TEST(UpgradesMatter, TheUpgradedHeroClearsTheLevelSoonerAndLosesLess) {
  for (const uint32_t seed : {1u, 2u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const Try base = PlayTheLevel(seed, false);
    const Try upgraded = PlayTheLevel(seed, true);
    ASSERT_GT(base.seconds, 0) << base.transcript;
    ASSERT_TRUE(upgraded.won) << upgraded.transcript;
    EXPECT_GT(base.lost, 0) << base.transcript;
    EXPECT_LT(upgraded.lost * 2, base.lost) << "base lost " << base.lost << ", upgraded " << upgraded.lost;
    // A hero that fell did not clear the level at all.
    if (base.won) {
      EXPECT_LT(upgraded.seconds * 1.25, base.seconds) << "base " << base.seconds << " s, upgraded "
                                                       << upgraded.seconds << " s";
    }
  }
}

}  // namespace
}  // namespace apptest
