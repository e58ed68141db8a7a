#pragma once
// A lava pool: any hit cools it for good, woken or not.
#include "combat/InteractiveSwitchTrigger.h"

class InteractiveSwitchTriggerLava : public InteractiveSwitchTrigger {
 public:
  void SetState(State value) override;
  void BeAttack(int32_t ATK) override;
};
