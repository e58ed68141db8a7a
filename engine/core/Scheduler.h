#pragma once
// Delayed and repeating calls on scaled time, keyed by owner and name.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Scheduler {
 public:
  // owner may be none (engine-owned calls such as timed destroys).
  void Add(Handle owner, std::string name, float delay, float period, bool repeating, std::function<void()> fn);
  void Cancel(Handle owner, const std::string& name);
  void CancelAll(Handle owner);
  bool IsPending(Handle owner, const std::string& name) const;
  // Runs every call that is due at the current scaled time, in due order;
  // a call added during the pass with no delay runs in the same pass.
  void RunDue();
  void Clear() { entries_.clear(); }

 private:
  struct Entry {
    Handle owner;
    bool owned;
    std::string name;
    float start;
    float delay;
    float period;
    bool repeating;
    uint64_t seq;
    bool cancelled = false;
    std::function<void()> fn;
  };
  std::vector<Entry> entries_;
  uint64_t nextSeq_ = 0;
};

class RoutineRunner {
 public:
  ~RoutineRunner();
  RoutineId Start(Handle owner, Routine routine);
  void Stop(RoutineId id);
  void StopAll(Handle owner);
  // Resumes every routine whose wait is over; ends those whose owner is gone
  // or inactive.
  void RunDue();
  void Clear();

 private:
  struct Entry {
    RoutineId id;
    Handle owner;
    Routine::Handle handle;
  };
  bool Resume(Entry& entry);  // false when the routine has ended
  bool Ready(const RoutineWait& wait) const;
  // A routine stopped from inside itself (its object destroyed by its own
  // code) is destroyed once it has suspended, not under its own feet.
  void StopOrDefer(RoutineId id, Routine::Handle handle);
  std::vector<Entry> entries_;
  std::vector<RoutineId> running_;  // innermost last
  std::vector<RoutineId> stoppedWhileRunning_;
  RoutineId nextId_ = 1;
};

}  // namespace engine
