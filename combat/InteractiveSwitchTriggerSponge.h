#pragma once
// A sponge, unseen until the level script wakes it; the next hit swells it
// into view.
#include "combat/InteractiveSwitchTrigger.h"
#include "engine/render/Renderer.h"

class InteractiveSwitchTriggerSponge : public InteractiveSwitchTrigger {
 public:
  bool awake = false;  // wakes as soon as it is made
  // Its body, whose material fades in and out.
  engine::Ref<engine::MeshRenderer> mBody;

  void Awake() override;
  void SetState(State value) override;
  void BeAttack(int32_t ATK) override;

 private:
  void FadeBody(float alpha, float duration);
};
