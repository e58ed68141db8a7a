#pragma once
// Shows a task banner, and after a moment an arrow at what the task is
// about. A task never ends by itself: its interrupts (the nodes whose
// completion achieves it), an ancestor's or its stage's end clear it.
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class Task : public Dependency {
 public:
  std::string icon;                            // sprite
  std::string stringID;                        // text key
  engine::Ref<engine::Transform> arrowTarget;  // may be none

  void OnDelayShowArrowTip();

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override { return false; }
  void OnClear() override;
};

}  // namespace BehaviorWorkflow
