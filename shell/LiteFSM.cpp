/*
 * Holds named states and moves between them in two phases: SetNextState records the wanted name,
 * and the next Update resolves it, runs the old state's exit, swaps mActiveState and runs the new
 * entry. Asking for none skips the second phase and exits inside SetNextState. Exit exceptions are
 * held back until the pointers are consistent, then rethrown. States are shared with callers and
 * carry a raw pointer to the machine, so DetachAll must clear it before the machine lets them go.
 */
#include "shell/LiteFSM.h"

#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// Returns by value, so no caller holds a reference into the map, and a miss inserts nothing.
template <typename Map, typename T>
T Lookup(const Map& map, const std::string& name, T fallback) {
  const auto it = map.find(name);
  return it == map.end() ? std::move(fallback) : it->second;
}

template <typename Map, typename T>
T Store(Map& map, const std::string& name, T v) {
  // Replaces an earlier value of the same name: storing 3 and then 5 leaves 5. v is copied in, not
  // moved, because it is returned next.
  map.insert_or_assign(name, v);
  return v;
}

// Marks the state whose exit callbacks run, for as long as they run.
class ExitingScope {
 public:
  // saved_ reads the slot before the body overwrites it, so a nested exit puts the outer state's
  // marker back.
  ExitingScope(const LiteFSMState*& slot, const LiteFSMState* state) : slot_(slot), saved_(slot) {
    slot_ = state;
  }
  ~ExitingScope() { slot_ = saved_; }
  ExitingScope(const ExitingScope&) = delete;
  ExitingScope& operator=(const ExitingScope&) = delete;

 private:
  const LiteFSMState*& slot_;
  const LiteFSMState* saved_;
};

// Runs the exit callbacks and keeps what they throw for the caller to rethrow
// once the machine is consistent again.
std::exception_ptr RunExit(LiteFSMState& state, const LiteFSMState*& exitingSlot) {
  ExitingScope scope(exitingSlot, &state);
  try {
    state.OnNotifyExit();
  } catch (...) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

LiteFSM::~LiteFSM() { DetachAll(); }

LiteFSM::StatePtr LiteFSM::Add(const std::string& name, LiteFSMState::Callback onEnter,
                               LiteFSMState::Callback onUpdate, LiteFSMState::Callback onExit) {
  auto state = std::make_shared<LiteFSMState>();
  if (onEnter) state->OnEnter.push_back(std::move(onEnter));
  if (onUpdate) state->OnUpdate.push_back(std::move(onUpdate));
  if (onExit) state->OnExit.push_back(std::move(onExit));
  return Add(name, std::move(state));
}

LiteFSM::StatePtr LiteFSM::Add(const std::string& name) {
  return Add(name, std::make_shared<LiteFSMState>());
}

LiteFSM::StatePtr LiteFSM::Add(const std::string& name, StatePtr state) {
  if (!state) throw std::invalid_argument("LiteFSM: cannot add a null state as \"" + name + "\"");
  state->Name = name;
  state->Performer = this;
  if (mStates.contains(name)) {
    // Kept, so that the refused state is detached with the others and never points at a dead machine.
    std::erase_if(mRefusedStates, [](const std::weak_ptr<LiteFSMState>& s) { return s.expired(); });
    mRefusedStates.push_back(state);
    throw std::invalid_argument("LiteFSM: a state named \"" + name + "\" is already added");
  }
  mStates.emplace(name, state);
  return state;
}

void LiteFSM::SetNextState(std::optional<std::string> name) {
  if (StateLocked) return;
  // With A active and B pending, asking for A drops B, and the next tick simply updates A.
  if (mActiveState && name && mActiveState->Name == *name) {
    mNextState.reset();
    return;
  }
  // The name is not checked against mStates here; Update does that, so a state may be added after
  // it was requested.
  mNextState = std::move(name);
  if (mNextState || !mActiveState || mActiveState.get() == mExiting) return;

  // Leaving to none happens now, outside any tick; whatever the exit callbacks
  // request is dropped, and a throwing callback still leaves the machine idle.
  const StatePtr leaving = mActiveState;
  const std::exception_ptr error = RunExit(*leaving, mExiting);
  mActiveState.reset();
  mNextState.reset();
  if (error) std::rethrow_exception(error);
}

void LiteFSM::Update(float deltaTime) {
  if (mNextState) {
    const auto it = mStates.find(*mNextState);
    if (it == mStates.end()) {
      // mNextState is left in place, so each tick throws again until the state is added or the
      // request replaced.
      throw std::runtime_error("LiteFSM: no state named \"" + *mNextState + "\" to enter");
    }
    // A copy of the pointer, since an exit callback may clear the map and invalidate the iterator.
    const StatePtr entering = it->second;
    entering->LastState = mActiveState ? std::optional<std::string>(mActiveState->Name) : std::nullopt;
    entering->TickTime = 0.0f;
    // Held here so callbacks that clear the machine cannot free a running state.
    const StatePtr leaving = mActiveState;
    std::exception_ptr error;
    if (leaving) error = RunExit(*leaving, mExiting);
    // Cleared after the exit callbacks, so their requests are dropped. A throwing
    // exit callback does not hold the change back: the request was accepted.
    mNextState.reset();
    mActiveState = entering;
    // activeState() already gives the new state here, and a request for another state made during
    // entry stays pending for the next tick.
    entering->OnNotifyEnter();
    if (error) std::rethrow_exception(error);
    return;
  }
  if (!mActiveState) return;
  const StatePtr running = mActiveState;
  running->DeltaTime = deltaTime;
  // Added before the callbacks run, so ticks of 0.5 after entry show them 0.5, then 1.0.
  running->TickTime += deltaTime;
  running->OnNotifyUpdate();
}

void LiteFSM::Clear() {
  // Must come first: the next lines drop the pointers through which the states are reached.
  DetachAll();
  mStates.clear();
  mActiveState.reset();
  mRefusedStates.clear();
}

void LiteFSM::DetachAll() const {
  auto detach = [this](LiteFSMState& state) {
    // A state added to another machine since then points there, and that link must stay.
    if (state.Performer == this) state.Performer = nullptr;
  };
  for (auto& [name, state] : mStates) detach(*state);
  if (mActiveState) detach(*mActiveState);
  for (const std::weak_ptr<LiteFSMState>& refused : mRefusedStates)
    if (const StatePtr state = refused.lock()) detach(*state);
}

// Each type has its own map, so one name can hold an int and a float side by side.
std::int32_t LiteFSM::SetIntParam(const std::string& name, std::int32_t v) { return Store(mIntParams, name, v); }
std::int32_t LiteFSM::GetIntParam(const std::string& name, std::int32_t fallback) const {
  return Lookup(mIntParams, name, fallback);
}
float LiteFSM::SetFloatParam(const std::string& name, float v) { return Store(mFloatParams, name, v); }
float LiteFSM::GetFloatParam(const std::string& name, float fallback) const {
  return Lookup(mFloatParams, name, fallback);
}
std::int64_t LiteFSM::SetLongParam(const std::string& name, std::int64_t v) { return Store(mLongParams, name, v); }
std::int64_t LiteFSM::GetLongParam(const std::string& name, std::int64_t fallback) const {
  return Lookup(mLongParams, name, fallback);
}
bool LiteFSM::SetBoolParam(const std::string& name, bool v) { return Store(mBoolParams, name, v); }
bool LiteFSM::GetBoolParam(const std::string& name, bool fallback) const {
  return Lookup(mBoolParams, name, fallback);
}
std::string LiteFSM::SetStringParam(const std::string& name, std::string v) {
  return Store(mStringParams, name, std::move(v));
}
std::string LiteFSM::GetStringParam(const std::string& name, std::string fallback) const {
  return Lookup(mStringParams, name, std::move(fallback));
}
glm::vec3 LiteFSM::SetVec3Param(const std::string& name, glm::vec3 v) { return Store(mVec3Params, name, v); }
// A name never stored reads as the zero vector.
glm::vec3 LiteFSM::GetVec3Param(const std::string& name) const { return GetVec3Param(name, glm::vec3(0.0f)); }
glm::vec3 LiteFSM::GetVec3Param(const std::string& name, glm::vec3 fallback) const {
  return Lookup(mVec3Params, name, fallback);
}
LiteFSM::ObjectParam LiteFSM::SetGameObjParam(const std::string& name, ObjectParam obj) {
  return Store(mGameObjParams, name, std::move(obj));
}
LiteFSM::ObjectParam LiteFSM::GetGameObjParam(const std::string& name) const {
  return GetGameObjParam(name, nullptr);
}
LiteFSM::ObjectParam LiteFSM::GetGameObjParam(const std::string& name, ObjectParam fallback) const {
  return Lookup(mGameObjParams, name, std::move(fallback));
}
