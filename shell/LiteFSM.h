#pragma once
// A small string-keyed state machine. The owner registers its states once,
// requests changes by writing a state name, and ticks the machine once per
// frame. A change requested at any time is performed at the start of the next
// tick, never in the middle of a callback. Beside the states the machine keeps
// a typed parameter bag for its owner.
//
// Cost: a tick without a change does no lookup and allocates nothing; a change
// looks the pending name up once.
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "shell/LiteFSMState.h"

class LiteFSM {
 public:
  using ObjectParam = engine::Ref<engine::GameObject>;
  using StatePtr = std::shared_ptr<LiteFSMState>;

  LiteFSM() = default;
  // States point back at their machine, so the machine stays where it was made.
  LiteFSM(const LiteFSM&) = delete;
  LiteFSM& operator=(const LiteFSM&) = delete;
  ~LiteFSM();

  // Each callback may be empty. Throws std::invalid_argument when the name is taken.
  StatePtr Add(const std::string& name, LiteFSMState::Callback onEnter,
               LiteFSMState::Callback onUpdate, LiteFSMState::Callback onExit);
  StatePtr Add(const std::string& name);
  // Sets the state's Name and Performer, then registers it. Throws
  // std::invalid_argument for a null state or a taken name, and then
  // registers nothing (a refused state keeps the Name and Performer given).
  StatePtr Add(const std::string& name, StatePtr state);

  const std::optional<std::string>& nextState() const { return mNextState; }
  // A change request: ignored while StateLocked; the active state's own name
  // cancels any pending request; none exits the active state at once.
  void SetNextState(std::optional<std::string> name);
  const StatePtr& activeState() const { return mActiveState; }

  // Performs a pending change (exit, then entry, and no update in that tick),
  // otherwise updates the active state. Throws std::runtime_error, before
  // anything changed, while the pending name is not registered.
  void Update(float deltaTime);

  // Forgets the active state without its exit and removes every state; the
  // pending name and the parameters stay.
  void Clear();

  std::int32_t SetIntParam(const std::string& name, std::int32_t v);
  std::int32_t GetIntParam(const std::string& name, std::int32_t fallback) const;
  float SetFloatParam(const std::string& name, float v);
  float GetFloatParam(const std::string& name, float fallback) const;
  std::int64_t SetLongParam(const std::string& name, std::int64_t v);
  std::int64_t GetLongParam(const std::string& name, std::int64_t fallback) const;
  bool SetBoolParam(const std::string& name, bool v);
  bool GetBoolParam(const std::string& name, bool fallback) const;
  std::string SetStringParam(const std::string& name, std::string v);
  std::string GetStringParam(const std::string& name, std::string fallback) const;
  glm::vec3 SetVec3Param(const std::string& name, glm::vec3 v);
  glm::vec3 GetVec3Param(const std::string& name) const;
  glm::vec3 GetVec3Param(const std::string& name, glm::vec3 fallback) const;
  ObjectParam SetGameObjParam(const std::string& name, ObjectParam obj);
  ObjectParam GetGameObjParam(const std::string& name) const;
  ObjectParam GetGameObjParam(const std::string& name, ObjectParam fallback) const;

  // While true, change requests are ignored.
  bool StateLocked = false;

 private:
  template <typename T>
  using ParamMap = std::unordered_map<std::string, T>;

  // Clears Performer of every state that points at this machine.
  void DetachAll() const;

  std::unordered_map<std::string, StatePtr> mStates;
  StatePtr mActiveState;
  // States refused as duplicates: they know this machine but are not in mStates.
  std::vector<std::weak_ptr<LiteFSMState>> mRefusedStates;
  std::optional<std::string> mNextState;
  // The state whose exit callbacks are running, so that a request of none made
  // from them cannot exit it a second time (or recurse without end).
  const LiteFSMState* mExiting = nullptr;

  ParamMap<std::int32_t> mIntParams;
  ParamMap<float> mFloatParams;
  ParamMap<std::int64_t> mLongParams;
  ParamMap<bool> mBoolParams;
  ParamMap<std::string> mStringParams;
  ParamMap<glm::vec3> mVec3Params;
  ParamMap<ObjectParam> mGameObjParams;
};
