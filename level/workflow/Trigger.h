#pragma once
// A stage of the level: ends when everything below it is final, then clears
// itself and raises onExit.
#include "engine/core/Event.h"
#include "level/workflow/Node.h"

namespace BehaviorWorkflow {

class Trigger : public Node {
 public:
  // The trigger registered right after this one; none on the last.
  engine::Ref<Trigger> next;
  engine::Event<Trigger*> onExit;

  // Enters the trigger and its direct sub-nodes and makes it the runtime's
  // active trigger.
  void Play();

 protected:
  void OnSetup() override {}
  void OnEnter() override {}
  bool OnUpdate(float) override { return IsAllChildrenCompleted(); }
  void OnPause() override {}
  void OnResume() override {}
  void OnExit() override;
  void OnClear() override {}
};

}  // namespace BehaviorWorkflow
