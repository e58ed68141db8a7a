#pragma once
// One state of a LiteFSM: a name with entry, update and exit callbacks and the
// counters the machine keeps for it while it runs.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class LiteFSM;

class LiteFSMState {
 public:
  using Callback = std::function<void(LiteFSMState&)>;

  LiteFSMState() = default;
  LiteFSMState(const LiteFSMState&) = delete;
  LiteFSMState& operator=(const LiteFSMState&) = delete;
  virtual ~LiteFSMState() = default;

  // LoopTimes += 1, then the update callbacks.
  virtual void OnNotifyUpdate();
  // LoopTimes = 0, then the entry callbacks.
  virtual void OnNotifyEnter();
  // The exit callbacks; nothing is reset.
  virtual void OnNotifyExit();

  std::string Name = "None";
  // The state active just before the latest entry; none when there was none.
  std::optional<std::string> LastState = "None";
  float TickTime = 0.0f;
  float DeltaTime = 0.0f;
  std::int32_t LoopTimes = 0;
  // The machine this state is registered in; null once that machine is gone
  // or has cleared it, so a state kept by its owner never points at a dead machine.
  LiteFSM* Performer = nullptr;

  std::vector<Callback> OnUpdate;
  std::vector<Callback> OnEnter;
  std::vector<Callback> OnExit;

 private:
  void Raise(const std::vector<Callback>& callbacks);
};
