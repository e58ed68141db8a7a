#pragma once
// Holds its branch of the script for a while.
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class Wait : public Dependency {
 public:
  // Counts down while the node runs.
  float waitingSeconds = 2;

 protected:
  bool OnUpdate(float deltaTime) override;
};

}  // namespace BehaviorWorkflow
