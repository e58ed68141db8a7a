#pragma once
// Puts up an obstacle when the level loads, so that obstacles of later
// stages already stand from the start; done once every piece is destroyed.
#include <string>
#include <vector>

#include "combat/Obstacle.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class ObstacleSpawn : public Dependency {
 public:
  std::string obstacleId = "1001";  // an ObstacleTemplate key
  // On clear: destroy the pieces left, or leave them standing untracked.
  bool autoDestroy = true;
  std::vector<engine::Ref<Obstacle>> mObstacles;

  void OnObstacleRemove(Entity* obstacle);

 protected:
  void OnSetup() override;
  bool OnUpdate(float) override { return mObstacles.empty(); }
  void OnClear() override;
};

}  // namespace BehaviorWorkflow
