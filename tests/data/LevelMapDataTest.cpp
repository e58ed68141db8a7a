// The level maps of the data set: each map a level row names builds without
// a warning and passes the checks a level makes before it is played, and
// the maps together use every node kind, prop kind, obstacle and monster row.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "data/tables/LevelTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/LevelMapCheck.h"
#include "level/workflow/Battery.h"
#include "level/workflow/MonsterSpawn.h"
#include "level/workflow/ObstacleSpawn.h"
#include "support/EngineTest.h"

namespace {

using engine::LogLevel;

// What the maps name, gathered over all of them.
struct Used {
  std::set<std::string> classes;  // component types placed in a map or in a turret it upgrades to
  // Doubles as the record of monsters already followed, which is what ends the recursion in
  // AddMonster.
  std::set<std::string> monsters;
  std::set<std::string> obstacles;
};

class LevelMapData : public testsupport::EngineTest {
 protected:
  // A set, so a map shared by several level rows is built and checked once.
  static std::set<std::string> MapPaths() {
    std::set<std::string> paths;
    for (const auto& level : LevelTemplate::Lis()) paths.insert(level->mapResPath);
    return paths;
  }

  // Walks the built map depth first, noting the class of each component and the monsters and
  // obstacles its spawns name. Results only add up, so one Used can collect many maps.
  static void Gather(engine::Transform* object, Used& used) {
    for (engine::Component* component : object->gameObject()->components()) {
      // typeid on the dereferenced pointer gives the component's real class, not the base. Classes
      // the registry does not know are left out.
      if (const engine::ClassInfo* info = engine::ClassRegistry::Find(typeid(*component)))
        used.classes.insert(info->name);
      if (auto* spawn = dynamic_cast<BehaviorWorkflow::MonsterSpawn*>(component))
        for (const std::string& key : spawn->pool) AddMonster(key, used);
      if (auto* spawn = dynamic_cast<BehaviorWorkflow::ObstacleSpawn*>(component))
        used.obstacles.insert(spawn->obstacleId);
      // The upgraded turret is read as a template and not built. Only its component classes are
      // noted, and a path that loads nothing adds nothing.
      if (auto* battery = dynamic_cast<BehaviorWorkflow::Battery*>(component))
        if (const auto upgraded = engine::Resources::Load<engine::Template>(battery->upgradedBatteryResPath))
          for (const engine::TemplateNode& node : upgraded->nodes())
            for (const engine::TemplateComponent& c : node.components) used.classes.insert(c.type->name);
    }
    for (int i = 0; i < object->childCount(); ++i) Gather(object->GetChild(i), used);
  }

  // A monster and the monsters it splits into.
  static void AddMonster(const std::string& key, Used& used) {
    const auto row = MonsterTemplate::Tem(key);
    // Stops at an unknown key or one already noted. Without the second check, monsters that split
    // into each other would recurse for ever.
    if (!row || !used.monsters.insert(key).second) return;
    // For "12,13" the comma is at 2, giving "12"; then from is 3, no comma is left, so the size 5
    // ends the piece and gives "13". from becomes 6 and the loop ends. Empty pieces are skipped.
    for (size_t from = 0; from <= row->split.size();) {
      const size_t comma = std::min(row->split.find(',', from), row->split.size());
      if (comma > from) AddMonster(row->split.substr(from, comma - from), used);
      from = comma + 1;
    }
  }
};

TEST_F(LevelMapData, EveryLevelsMapBuildsWithoutAWarningAndPassesTheMapCheck) {
  const std::set<std::string> paths = MapPaths();
  // Without any path the loop below would pass without checking a thing.
  ASSERT_FALSE(paths.empty());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Created anew for each map and before its load, so warnings from loading and building both
    // count, and only against this path.
    engine::LogCapture log;
    const auto source = engine::Resources::Load<engine::Template>(path);
    ASSERT_TRUE(source);
    engine::GameObject* map = engine::Instantiate(*source);
    ASSERT_TRUE(map);
    // Each problem is its own non-fatal failure, so a single run shows everything wrong with all
    // the maps that load.
    for (const std::string& problem : LevelMapCheck::Problems(*source, *map)) ADD_FAILURE() << problem;
    for (const engine::LogLine& line : log.lines()) {
      EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
    // Removed at once, so objects of this map are gone before the next one is built.
    engine::DestroyImmediate(map);
  }
}

TEST_F(LevelMapData, TheMapsTogetherUseEveryNodeKindPropKindObstacleAndMonster) {
  Used used;
  for (const std::string& path : MapPaths()) {
    const auto source = engine::Resources::Load<engine::Template>(path);
    ASSERT_TRUE(source) << path;
    engine::GameObject* map = engine::Instantiate(*source);
    Gather(map->transform(), used);
    engine::DestroyImmediate(map);
  }
  for (const engine::ClassInfo* info : engine::ClassRegistry::All()) {
    // A class without a create function cannot be placed in a map, so it is not asked for.
    if (!info->create) continue;
    // The kinds are found by base class, so a newly registered node or prop fails this test until
    // some map uses it. The decal is matched by its exact name.
    const bool kind = info->IsA("BehaviorWorkflow.Dependency") || info->IsA("InteractiveObject") ||
                      info->IsA("HiddenProps") || info->name == "SplatDecalProjection";
    if (kind) {
      EXPECT_TRUE(used.classes.contains(info->name)) << info->name << " is in no map";
    }
  }
  for (const auto& monster : MonsterTemplate::Lis())
    EXPECT_TRUE(used.monsters.contains(monster->key)) << "monster " << monster->key << " is in no map";
  for (const auto& obstacle : ObstacleTemplate::Lis())
    EXPECT_TRUE(used.obstacles.contains(obstacle->key)) << "obstacle " << obstacle->key << " is in no map";
}

}  // namespace
