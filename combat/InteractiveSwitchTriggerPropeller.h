#pragma once
// A propeller: woken by the level script, set spinning by the next hit.
#include "combat/InteractiveSwitchTrigger.h"

class InteractiveSwitchTriggerPropeller : public InteractiveSwitchTrigger {
 public:
  engine::Ref<engine::Transform> mFlabellum;  // the rotor "top"

  void Awake() override;
  void SetState(State value) override;
  void BeAttack(int32_t ATK) override;
};
