/*
 * Puts up the pieces of one obstacle row at setup and tracks them by reference. Each piece's
 * destroyed event takes it off the list, and an empty list completes the node.
 */
#include "level/workflow/ObstacleSpawn.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace BehaviorWorkflow {

void ObstacleSpawn::OnSetup() {
  const RowRef<ObstacleTemplate> row = ObstacleTemplate::Tem(obstacleId);
  if (!row) engine::Log::Error("ObstacleSpawn '{}' names no obstacle row '{}'", gameObject()->name(), obstacleId);
  // The pieces may outlive the node when the map goes.
  const engine::Ref<ObstacleSpawn> self(this);
  for (Obstacle* piece : Obstacle::Create(row, transform())) {
    piece->onDestroyed.Add(this, [self](Entity* e) {
      if (self) self->OnObstacleRemove(e);
    });
    mObstacles.emplace_back(piece);
  }
}

void ObstacleSpawn::OnObstacleRemove(Entity* obstacle) {
  // Empty references go in the same pass as the destroyed piece.
  std::erase_if(mObstacles, [obstacle](const engine::Ref<Obstacle>& o) { return !o || o.Get() == obstacle; });
}

void ObstacleSpawn::OnClear() {
  for (const engine::Ref<Obstacle>& piece : mObstacles) {
    if (!piece) continue;
    // Unsubscribing comes before Destroy; otherwise the piece's own event could erase from
    // mObstacles while this loop walks it.
    piece->onDestroyed.Remove(this);
    if (autoDestroy) piece->Destroy();
  }
  mObstacles.clear();
}

ENGINE_REGISTER_CLASS_AS(ObstacleSpawn, Dependency, "BehaviorWorkflow.ObstacleSpawn", BehaviorWorkflow_ObstacleSpawn) {
  c.Field("obstacleId", &ObstacleSpawn::obstacleId);
  c.Field("autoDestroy", &ObstacleSpawn::autoDestroy);
}

}  // namespace BehaviorWorkflow
