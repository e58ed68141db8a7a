#pragma once
// The base of every action node kind, and the only type interrupts and
// pre-dependencies name. Completing enters its own sub-nodes.
#include "level/workflow/Node.h"

namespace BehaviorWorkflow {

class Dependency : public Node {
 protected:
  void OnSetup() override {}
  void OnEnter() override {}
  void OnPause() override {}
  void OnResume() override {}
  void OnExit() override { ProcessEnter(); }
  void OnClear() override {}
};

}  // namespace BehaviorWorkflow
