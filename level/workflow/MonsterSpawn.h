#pragma once
// A script node that spawns monsters from a pool of monster rows at its
// place, keeps at most upperLimit of them alive, and is done once every
// planned spawn happened and none of its monsters (split parts included)
// lives. Clearing it removes its live monsters.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "combat/MonsterOwner.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

class Entity;

namespace BehaviorWorkflow {

class MonsterSpawn : public Dependency, public MonsterOwner {
 public:
  enum class SpawnType : int32_t { sequence = 0, random = 1 };
  // How far from the node's place the navigation mesh may lie; farther, it spawns nothing.
  static constexpr float kOnMeshReach = 0.1f;

  float delay = 0;       // seconds before the first spawn
  float interval = 1;    // seconds between spawns
  int32_t upperLimit = 8;  // most of its monsters alive at once
  int32_t amount = 8;      // spawns to make; -1: endless
  SpawnType spawnType = SpawnType::sequence;
  std::vector<std::string> pool;  // monster row keys

  std::vector<engine::Ref<Monster>> mMonsters;
  float mNextSpawnRemaining = 0;
  int32_t mSpawnTimes = 0;
  int32_t mPoolIndex = 0;

  // Adopts a monster: the node owns it and waits for it.
  void Insert(Monster* monster) override;
  void OnMonsterRemove(Entity* monster);

 protected:
  void OnEnter() override;
  bool OnUpdate(float deltaTime) override;
  void OnClear() override;

 private:
  bool SpawnsPlanned() const;
  // Whether the node's place is on the navigation mesh, sampled once: later
  // the monsters standing there carve the mesh under it.
  bool PlaceOnMesh();
  bool mPlaceChecked = false;
  bool mOffMesh = false;
  std::set<std::string> mMissingReported;  // pool keys without a row, logged once
};

ENGINE_REGISTER_ENUM(MonsterSpawn::SpawnType,
                     {{"sequence", MonsterSpawn::SpawnType::sequence}, {"random", MonsterSpawn::SpawnType::random}})

}  // namespace BehaviorWorkflow
