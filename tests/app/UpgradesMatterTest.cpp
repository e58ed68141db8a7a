// The campaign's fights as the scripted player meets them, each level played
// alone from stored progress through the real run.
//
// The hero's upgrades matter: the same level, from the same seed at the same
// frame rate, is played once as a new player who reached it with nothing to
// spend and once with every weapon owned at its last level and every talent
// at its last, which the player equips on the home screen's shop pages. The
// new player's hero falls on its first try; the upgraded hero shoots its
// secondary weapon, casts its skill and clears the level with most of its hit
// points left.
//
// The first two boss fights fell the hero with the giant bomber's blast on
// every seed and frame rate.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <utility>

#include "data/tables/LevelTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "engine/AllLayers.h"
#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"
#include "support/ScriptedRun.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

// The nineteenth level: the square's three fights, late in the campaign.
constexpr int32_t kSquareIndex = 18;
constexpr const char* kGiantBomber = "1009";

// The most any monster but the giant bomber takes from the hero in one hit.
int MostOtherHit() {
  int most = 0;
  for (const auto& row : MonsterTemplate::Lis())
    if (row->key != kGiantBomber) most = std::max(most, row->ATK);
  return most;
}

// How the level's first try went, read from the transcript.
struct Try {
  int32_t heroHP = 0;  // the level's hero at the start
  bool won = false;
  int lost = 0;        // hit points the hero lost, a fall counting the rest of its life
  int largestHit = 0;  // the most one hit took
  bool felledByLargest = false;  // the largest hit left the hero with none
  std::string transcript;  // the whole run's
  std::string lines;       // the try's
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

// The first try of a level in a transcript.
Try FirstTry(const std::string& transcript, int32_t levelIndex, int32_t heroHP) {
  static const std::regex hit(R"(\] the hero was hit: (\d+) hp left)");
  Try played;
  played.heroHP = heroHP;
  played.transcript = transcript;
  played.lines = LevelTry(transcript, levelIndex);
  played.won = played.lines.find(fmt::format("] level {} left: won, ", levelIndex + 1)) != std::string::npos;
  int hp = heroHP;
  for (std::sregex_iterator m(played.lines.begin(), played.lines.end(), hit), last; m != last; ++m) {
    const int now = std::stoi((*m)[1]);
    played.lost += std::max(hp - now, 0);
    if (hp - now > played.largestHit) {
      played.largestHit = hp - now;
      played.felledByLargest = now == 0;
    }
    hp = now;
  }
  return played;
}

// The stored progress (none: a new player's) in a new data folder; the hero's hit points of the level.
int32_t Store(const std::filesystem::path& data, std::optional<int32_t> levelIndex, bool upgraded, int32_t heroOf) {
  engine::Engine::ResetProcessState();
  engine::Engine engine({.persistentDataPath = data});
  engine::InstallAllLayers(engine);
  if (levelIndex) {
    engine::Prefs::SetInt("levelIndex", *levelIndex);
    engine::Prefs::SetInt("coin", 0);
    engine::Prefs::SetInt("gem", 0);
  }
  if (upgraded) StoreEveryUpgrade();
  engine::Prefs::Save();
  return MainTemplate::Lis().front()->levelList.at(heroOf)->playerHP;
}

// The level alone, reached with nothing to spend, upgraded or not.
Try PlayTheLevel(int32_t levelIndex, uint32_t seed, int32_t fps, bool upgraded) {
  TempFolder data;
  const int32_t heroHP = Store(data.path(), levelIndex, upgraded, levelIndex);
  return FirstTry(PlayScripted(data.path(), seed, fps, 1), levelIndex, heroHP);
}

// The coverage report's counts of one group, all kinds together.
int Acts(const std::string& transcript, const std::string& group) {
  const size_t at = transcript.find("\n  " + group + ": ");
  if (at == std::string::npos) return 0;
  const std::string line = transcript.substr(at + 1, transcript.find('\n', at + 1) - at - 1);
  int total = 0;
  static const std::regex count(R"( \d+ (\d+))");
  for (std::sregex_iterator m(line.begin(), line.end(), count), last; m != last; ++m) total += std::stoi((*m)[1]);
  return total;
}

TEST(UpgradesMatter, TheNewPlayersHeroFallsWhereTheUpgradedOneClearsTheLevel) {
  for (const auto& [seed, fps] : {std::pair{1u, 30}, std::pair{2u, 60}, std::pair{3u, 120}}) {
    SCOPED_TRACE(fmt::format("seed {} at {} fps", seed, fps));
    const Try base = PlayTheLevel(kSquareIndex, seed, fps, false);
    const Try upgraded = PlayTheLevel(kSquareIndex, seed, fps, true);
    EXPECT_FALSE(base.won) << "the new player's hero lost " << base.lost << " hit points\n" << base.transcript;
    EXPECT_GE(base.lost, base.heroHP);
    ASSERT_TRUE(upgraded.won) << upgraded.transcript;
    EXPECT_LT(upgraded.lost * 4, upgraded.heroHP) << "the upgraded hero lost " << upgraded.lost << " hit points";
    // Everything owned is used: the best of each kind is equipped and plays.
    EXPECT_GT(Acts(upgraded.transcript, "secondary weapon shots"), 0) << upgraded.transcript;
    EXPECT_GT(Acts(upgraded.transcript, "skills cast"), 0) << upgraded.transcript;
  }
}

// Played from the campaign's start, as a person meets them: the giant
// bomber's blast (the one hit above the others') is what fells the hero on
// the first try of each.
TEST(BossFights, TheGiantBombersBlastFellsTheHeroOfTheFirstTwoOnEverySeedAndFrameRate) {
  for (const auto& [seed, fps] : {std::pair{204u, 100}, std::pair{223u, 24}, std::pair{11u, 240}}) {
    TempFolder data;
    std::pair<int32_t, int32_t> bosses[] = {{5, 0}, {9, 0}};  // level index, hero hit points
    for (auto& [index, hp] : bosses) hp = Store(data.path(), std::nullopt, false, index);
    const std::string transcript = PlayScripted(data.path(), seed, fps, bosses[1].first + 1);
    for (const auto& [index, hp] : bosses) {
      SCOPED_TRACE(fmt::format("level {}, seed {} at {} fps", index + 1, seed, fps));
      const Try played = FirstTry(transcript, index, hp);
      EXPECT_GT(played.largestHit, MostOtherHit()) << played.lines;
      EXPECT_TRUE(played.felledByLargest) << played.lines;
    }
  }
}

}  // namespace
}  // namespace apptest
