#pragma once
// The per-scene level-script runtime: registered triggers in creation order
// and the one active trigger, advanced every frame by scaled time.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "level/workflow/Trigger.h"

namespace BehaviorWorkflow {

class Runtime : public engine::Behaviour {
 public:
  // The current runtime; made on its own scene object when there is none.
  static Runtime* instance();

  engine::Ref<Trigger> active;

  // Ignores a trigger already registered; links the last one's next to it.
  void AddTrigger(Trigger* trigger);
  Trigger* mainTrigger() const;
  const std::vector<engine::Ref<Trigger>>& triggers() const { return mTriggers; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Ref<Runtime> _instance;
  static const bool kResetRegistered;
  std::vector<engine::Ref<Trigger>> mTriggers;
};

}  // namespace BehaviorWorkflow
