#include "level/workflow/MonsterSpawn.h"

#include <algorithm>

#include "combat/Monster.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"

namespace BehaviorWorkflow {

void MonsterSpawn::Insert(Monster* monster) {
  if (!monster) return;
  monster->parentSpawn = this;
  // Held by Ref: a monster may outlive a node removed on its own.
  monster->onDestroyed.Add(this, [self = engine::Ref<MonsterSpawn>(this)](Entity* gone) {
    if (MonsterSpawn* node = self.Get()) node->OnMonsterRemove(gone);
  });
  mMonsters.emplace_back(monster);
}

void MonsterSpawn::OnMonsterRemove(Entity* monster) {
  std::erase_if(mMonsters, [monster](const engine::Ref<Monster>& m) { return !m || m.Get() == monster; });
}

void MonsterSpawn::OnEnter() {
  mPoolIndex = 0;
  mNextSpawnRemaining = delay;
}

bool MonsterSpawn::SpawnsPlanned() const {
  return (mSpawnTimes < amount || amount == -1) && !pool.empty() && !mOffMesh;
}

bool MonsterSpawn::PlaceOnMesh() {
  if (mPlaceChecked) return !mOffMesh;
  mPlaceChecked = true;
  engine::NavMeshHit hit;
  mOffMesh = !engine::NavMesh::SamplePosition(transform()->position(), hit, kOnMeshReach, engine::NavMesh::AllAreas);
  // Waiting for a mesh that never comes would hold the level for ever: the
  // spawns planned here are given up.
  if (mOffMesh) engine::Log::Error("monster spawn '{}' stands off the navigation mesh and spawns nothing", name());
  return !mOffMesh;
}

bool MonsterSpawn::OnUpdate(float deltaTime) {
  if (SpawnsPlanned()) {
    if (!PlaceOnMesh()) return mMonsters.empty();
    if (static_cast<int32_t>(mMonsters.size()) >= upperLimit) return false;
    mNextSpawnRemaining -= deltaTime;
    if (mNextSpawnRemaining >= 0) return false;
    // Past the level's bound the spawn waits, its count kept, for others to
    // die: dropped, it would end the node with fewer kills than its task
    // planned; waiting, the level stays winnable.
    if (!Monster::RoomForOne()) return false;
    const int32_t count = static_cast<int32_t>(pool.size());
    int32_t index = 0;
    if (spawnType == SpawnType::random) {
      index = engine::Random::Range(0, count);
    } else {
      index = mPoolIndex % count;
      mPoolIndex = index + 1;  // kept within the pool, so an endless node never overflows it
    }
    if (RowRef<MonsterTemplate> row = MonsterTemplate::Tem(pool[index]))
      Insert(Monster::Create(row, transform()));
    else if (mMissingReported.insert(pool[index]).second)
      engine::Log::Error("monster spawn '{}' names monster row '{}', which the table lacks", name(), pool[index]);
    // The next wait counts from this spawn's time, not from the frame's, so a
    // wave comes as fast at every frame rate; one held back by a bound waits anew.
    mNextSpawnRemaining = std::max(mNextSpawnRemaining, -deltaTime) + interval;
    ++mSpawnTimes;
    return false;
  }
  return mMonsters.empty();
}

void MonsterSpawn::OnClear() {
  // Taken out first: each removal would otherwise change the list under the loop.
  const std::vector<engine::Ref<Monster>> live = std::move(mMonsters);
  mMonsters.clear();
  for (const engine::Ref<Monster>& monster : live) {
    if (!monster) continue;
    monster->onDestroyed.Remove(this);
    monster->Destroy();
  }
}

ENGINE_REGISTER_CLASS_AS(MonsterSpawn, Dependency, "BehaviorWorkflow.MonsterSpawn", BehaviorWorkflow_MonsterSpawn) {
  c.Field("delay", &MonsterSpawn::delay, {0, kLongestSeconds});
  c.Field("interval", &MonsterSpawn::interval, {0, kLongestSeconds, 1});
  c.Field("upperLimit", &MonsterSpawn::upperLimit, {1, 1000, 8});
  // -1 spawns without end, so no bound stands in for a value outside.
  c.Field("amount", &MonsterSpawn::amount, {-1, 1000, 0, engine::Outside::fallback});
  c.Field("spawnType", &MonsterSpawn::spawnType);
  c.Field("pool", &MonsterSpawn::pool);
}

}  // namespace BehaviorWorkflow
