#pragma once
// Shows or hides its own object when it enters; from level load until then
// the object is in the opposite state.
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class Active : public Dependency {
 public:
  bool active = true;

 protected:
  void OnSetup() override;
  void OnEnter() override;
  bool OnUpdate(float) override { return true; }
};

}  // namespace BehaviorWorkflow
