#pragma once
// Sets the hero's walking speed as soon as there is a hero.
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class PlayerSpeed : public Dependency {
 public:
  float speed = 3.5f;  // units per second

 protected:
  bool OnUpdate(float) override;
};

}  // namespace BehaviorWorkflow
