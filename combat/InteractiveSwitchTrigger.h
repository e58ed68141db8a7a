#pragma once
// The base of the switch props: the level script wakes one and waits until
// a hit makes it active.
#include <cstdint>

#include "combat/InteractiveObject.h"

class InteractiveSwitchTrigger : public InteractiveObject {
 public:
  enum class State : int32_t { idle = 0, wake = 1, active = 2 };

  State state() const { return mState; }
  // Each switch decides which changes it takes and how it shows them.
  virtual void SetState(State value) = 0;

 protected:
  InteractiveSwitchTrigger() = default;

  State mState = State::idle;
};
