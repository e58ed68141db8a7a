// The campaign's difficulty curve, read from the data set as the game reads
// it (the main row's level chain, the level rows, the monster rows and the
// level maps the rows name): every level but the tutorial holds monsters
// that can hurt the hero, the tutorial is the gentlest, the threat of a
// level never falls far below the one before it except right after a boss
// fight, and every level tagged boss has its boss. And the harm each level
// does as the scripted player meets it, over seeds and frame rates: each
// hits the hero in a share of its runs.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "data/tables/LevelTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/AllLayers.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Prefs.h"
#include "level/workflow/EnterMecha.h"
#include "level/workflow/MonsterSpawn.h"
#include "support/EngineTest.h"
#include "support/ScriptedRun.h"
#include "support/TempFolder.h"

namespace {

// A level may be this much less threatening than the one before it (maps
// are shared by several levels, so steps are uneven), except right after a
// boss fight, where the campaign takes a breath.
constexpr double kTolerance = 0.15;
constexpr std::string_view kBossTag = "level_tag_boss";

// The levels the harm test plays, the normal ones and the loop ones, each
// alone from stored progress.
constexpr int32_t kPlayedLevels = 24;
// Seeds and frame rates over the range the game plays at.
constexpr std::pair<uint32_t, int32_t> kHarmRuns[] = {{1, 30}, {2, 60}, {3, 120}, {4, 10}, {5, 24}, {6, 45}};
// The runs of each level in which it must hit the hero at least once: one
// in the campaign's opening, before its first boss fight, which may spare a
// new player; a third of them after it.
constexpr int32_t kOpeningLevels = 5;
constexpr int kOpeningHurtingRuns = 1;
constexpr int kHurtingRuns = 2;

// How much one monster threatens the hero: the damage it deals a second
// (its attack over the time between attacks; a bomber's blast comes 0.65 s
// after its attack starts) times the hit points the hero's weapons must take
// from it (its row's hp times the level's factor), so a monster that hits
// harder or lives longer threatens more. Divided by the hero's hit points,
// it is the share of the hero's life a weapon of one damage a second would
// lose to it, fighting it alone.
double MonsterThreat(const MonsterTemplate& row, const LevelTemplate& level) {
  const double wait = row.attackInterval + (row.type == MonsterType::bomber ? 0.65 : 0.0);
  const double perSecond = row.ATK / std::max(wait, 0.1);
  return perSecond * row.hp * level.monsterHPfactor / level.playerHP;
}

struct Threat {
  double total = 0;    // over every monster the level spawns that can reach the hero
  double largest = 0;  // of its most threatening monster
  int hurting = 0;     // monsters that can hurt the hero
};

// A monster and, when it dies, the monsters it splits into.
void AddMonster(const std::string& key, double weight, const LevelTemplate& level, Threat& threat, int depth = 0) {
  const auto row = MonsterTemplate::Tem(key);
  if (!row || depth > 8) return;
  const double own = MonsterThreat(*row, level);
  if (own > 0) {
    threat.total += weight * own;
    threat.largest = std::max(threat.largest, own);
    ++threat.hurting;
  }
  for (size_t from = 0; from <= row->split.size();) {
    const size_t comma = std::min(row->split.find(',', from), row->split.size());
    if (comma > from) AddMonster(row->split.substr(from, comma - from), weight, level, threat, depth + 1);
    from = comma + 1;
  }
}

// Every spawn of the map, but those the hero meets riding the mecha, which
// no hit hurts.
void Gather(const engine::Transform* object, const LevelTemplate& level, Threat& threat) {
  if (object->gameObject()->GetComponent<BehaviorWorkflow::EnterMecha>()) return;
  if (const auto* spawn = object->gameObject()->GetComponent<BehaviorWorkflow::MonsterSpawn>();
      spawn && !spawn->pool.empty()) {
    const size_t n = spawn->pool.size();
    for (int32_t i = 0; i < spawn->amount; ++i) {
      if (spawn->spawnType == BehaviorWorkflow::MonsterSpawn::SpawnType::sequence) {
        AddMonster(spawn->pool[static_cast<size_t>(i) % n], 1, level, threat);
      } else {
        for (const std::string& key : spawn->pool) AddMonster(key, 1.0 / static_cast<double>(n), level, threat);
      }
    }
  }
  for (int i = 0; i < object->childCount(); ++i) Gather(object->GetChild(i), level, threat);
}

struct Played {
  std::string key;
  bool boss = false;
  Threat threat;
};

class CampaignCurve : public testsupport::EngineTest {
 protected:
  // The normal levels in play order, then the loop levels, then the first
  // loop level again (the ring comes round).
  static std::vector<Played> Campaign() {
    const auto main = MainTemplate::Lis().front();
    std::vector<const LevelTemplate*> rows;
    for (const auto& level : main->levelList) rows.push_back(level.get());
    for (const auto& level : main->loopLevelList) rows.push_back(level.get());
    if (!main->loopLevelList.empty()) rows.push_back(main->loopLevelList.front().get());
    std::map<std::string, std::shared_ptr<engine::Template>> maps;
    std::vector<Played> played;
    for (const LevelTemplate* row : rows) {
      Played level{row->key, row->icon == kBossTag, {}};
      const auto source = engine::Resources::Load<engine::Template>(row->mapResPath);
      EXPECT_TRUE(source) << row->mapResPath;
      if (source) {
        engine::GameObject* map = engine::Instantiate(*source);
        Gather(map->transform(), *row, level.threat);
        engine::DestroyImmediate(map);
      }
      played.push_back(level);
    }
    return played;
  }

  static std::string Table(const std::vector<Played>& campaign) {
    std::string table = "level row, threat, monsters that hurt, largest threat\n";
    for (size_t i = 0; i < campaign.size(); ++i)
      table += fmt::format("{:2} {}{}: {:8.1f} {:3} {:8.1f}\n", i + 1, campaign[i].key, campaign[i].boss ? " boss" : "",
                           campaign[i].threat.total, campaign[i].threat.hurting, campaign[i].threat.largest);
    return table;
  }
};

TEST_F(CampaignCurve, EveryLevelButTheTutorialHurtsAndTheTutorialIsTheGentlest) {
  const std::vector<Played> campaign = Campaign();
  ASSERT_GT(campaign.size(), 2u);
  for (size_t i = 1; i < campaign.size(); ++i) {
    EXPECT_GT(campaign[i].threat.hurting, 0) << "level " << i + 1 << " (row " << campaign[i].key
                                             << ") holds no monster that can hurt the hero\n"
                                             << Table(campaign);
    EXPECT_LT(campaign.front().threat.total, campaign[i].threat.total)
        << "the tutorial is not the gentlest level: level " << i + 1 << " (row " << campaign[i].key << ")\n"
        << Table(campaign);
  }
}

TEST_F(CampaignCurve, TheThreatNeverFallsFarExceptAfterABossFight) {
  const std::vector<Played> campaign = Campaign();
  RecordProperty("curve", Table(campaign));
  for (size_t i = 1; i < campaign.size(); ++i) {
    if (campaign[i - 1].boss) continue;
    EXPECT_GE(campaign[i].threat.total, (1 - kTolerance) * campaign[i - 1].threat.total)
        << "level " << i + 1 << " (row " << campaign[i].key << ") falls below level " << i << " (row "
        << campaign[i - 1].key << ")\n"
        << Table(campaign);
  }
}

// A boss outweighs the rest of its level: its own threat is at least that
// of the level's other monsters together.
TEST_F(CampaignCurve, EveryLevelTaggedBossHasItsBoss) {
  const std::vector<Played> campaign = Campaign();
  int bosses = 0;
  for (size_t i = 0; i < campaign.size(); ++i) {
    if (!campaign[i].boss) continue;
    ++bosses;
    const Threat& threat = campaign[i].threat;
    EXPECT_GE(threat.largest, threat.total - threat.largest)
        << "level " << i + 1 << " (row " << campaign[i].key << ") is tagged boss but has no boss\n"
        << Table(campaign);
  }
  EXPECT_GT(bosses, 0);
}

TEST_F(CampaignCurve, TheHarmTestPlaysEveryLevelAndKnowsTheOpening) {
  const auto main = MainTemplate::Lis().front();
  EXPECT_EQ(main->levelList.size() + main->loopLevelList.size(), static_cast<size_t>(kPlayedLevels));
  const std::vector<Played> campaign = Campaign();
  size_t firstBoss = 0;
  while (firstBoss < campaign.size() && !campaign[firstBoss].boss) ++firstBoss;
  EXPECT_EQ(firstBoss, static_cast<size_t>(kOpeningLevels)) << Table(campaign);
}

// A new player's progress that reached the level (by index) with nothing to spend.
void StoreReached(const std::filesystem::path& data, int32_t levelIndex) {
  engine::Engine::ResetProcessState();
  engine::Engine engine({.persistentDataPath = data});
  engine::InstallAllLayers(engine);
  engine::Prefs::SetInt("levelIndex", levelIndex);
  engine::Prefs::SetInt("coin", 0);
  engine::Prefs::SetInt("gem", 0);
  engine::Prefs::Save();
}

// Each level, played alone over the seeds and frame rates: the monsters'
// threat above is what the data says, this what play makes of it.
class CampaignHarm : public ::testing::TestWithParam<int32_t> {};

TEST_P(CampaignHarm, TheLevelHitsTheHeroInAShareOfItsRuns) {
  const int32_t index = GetParam();
  int hurting = 0;
  std::string runs;
  for (const auto& [seed, fps] : kHarmRuns) {
    TempFolder data;
    StoreReached(data.path(), index);
    const std::string played = LevelTry(PlayScripted(data.path(), seed, fps, 1), index);
    ASSERT_FALSE(played.empty()) << "level " << index + 1 << " was not played at seed " << seed << ", " << fps << " fps";
    size_t hits = 0;
    for (size_t at = played.find("] the hero was hit: "); at != std::string::npos;
         at = played.find("] the hero was hit: ", at + 1))
      ++hits;
    hurting += hits > 0;
    runs += fmt::format("seed {} at {} fps: {} hits\n", seed, fps, hits);
  }
  EXPECT_GE(hurting, index < kOpeningLevels ? kOpeningHurtingRuns : kHurtingRuns)
      << "level " << index + 1 << " hits the hero in too few runs:\n" << runs;
}

INSTANTIATE_TEST_SUITE_P(Played, CampaignHarm, ::testing::Range(0, kPlayedLevels),
                         [](const auto& info) { return fmt::format("Level{:02}", info.param + 1); });

}  // namespace
