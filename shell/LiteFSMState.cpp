#include "shell/LiteFSMState.h"

#include <limits>

void LiteFSMState::OnNotifyUpdate() {
  // Saturates rather than overflowing on a state that runs for years.
  if (LoopTimes < std::numeric_limits<std::int32_t>::max()) ++LoopTimes;
  Raise(OnUpdate);
}

void LiteFSMState::OnNotifyEnter() {
  LoopTimes = 0;
  Raise(OnEnter);
}

void LiteFSMState::OnNotifyExit() { Raise(OnExit); }

void LiteFSMState::Raise(const std::vector<Callback>& callbacks) {
  // A callback may add to (or erase from) the list it is called from: callbacks
  // added now wait for the next raise, and each one runs from a copy so that a
  // reallocation never destroys the function that is running.
  const std::size_t count = callbacks.size();
  for (std::size_t i = 0; i < count && i < callbacks.size(); ++i) {
    const Callback callback = callbacks[i];
    if (callback) callback(*this);
  }
}
