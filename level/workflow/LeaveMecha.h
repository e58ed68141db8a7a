#pragma once
// Leaves the mecha behind as scenery and asks for a new hero on foot at the
// node; a hero on foot is left alone.
#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class LeaveMecha : public Dependency {
 public:
  // Where the new hero stands, and whether it starts at once.
  static engine::Event<engine::Transform*, bool> onCreatePlayer;

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override { return true; }

 private:
  static const bool kResetRegistered;
};

}  // namespace BehaviorWorkflow
