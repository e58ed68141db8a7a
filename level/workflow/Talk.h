#pragma once
// Queues its lines on the talk box at once and holds its branch for as long
// as they take together.
#include <vector>

#include "level/workflow/Dependency.h"
#include "level/workflow/TalkInformation.h"

namespace BehaviorWorkflow {

class Talk : public Dependency {
 public:
  std::vector<TalkInformation> informations;
  float mWaitingSeconds = 0;

 protected:
  void OnEnter() override;
  bool OnUpdate(float deltaTime) override;
  // Also when the talk is cleared before it entered.
  void OnClear() override;
};

}  // namespace BehaviorWorkflow
