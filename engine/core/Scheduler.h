#pragma once
// Delayed and repeating calls on scaled time, keyed by owner and name.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

// Calls wait by due time, then creation order, in two ordered lists: a
// sorted run, read from its front, and a small heap of newer calls. A pass
// takes the earlier of the two fronts, so it touches only the due calls (and
// cancelled ones that come up); once the heap is large next to the run it is
// merged into it, which for repeating calls of one period is a plain append.
// Cancelling by owner costs O(that owner's calls). Calls added while the pass
// runs (and repeating calls that just ran) wait for the next frame's pass.
class Scheduler {
 public:
  // owner may be none (engine-owned calls such as timed destroys).
  void Add(Handle owner, std::string name, float delay, float period, bool repeating, std::function<void()> fn);
  void Cancel(Handle owner, const std::string& name);
  void CancelAll(Handle owner);
  bool IsPending(Handle owner, const std::string& name) const;
  // Runs every call due at the current scaled time, in due order.
  void RunDue();
  void Clear();

 private:
  struct Call {
    Handle owner;
    std::string name;
    float start = 0;
    float delay = 0;
    float period = 0;
    bool repeating = false;
    uint64_t seq = 0;  // 0: a free slot
    std::function<void()> fn;
  };
  struct Due {
    float at;
    uint64_t seq;
    uint32_t slot;
    // The earlier call, the older one first on a tie.
    static bool Before(const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.seq < b.seq; }
    static bool After(const Due& a, const Due& b) { return Before(b, a); }
  };
  // The earliest waiting entry, or none.
  const Due* Front() const;
  void PopFront(const Due* front);
  // Merges the heap into the run once it is large next to it.
  void FoldIfLarge();
  static uint64_t OwnerKey(Handle h) { return (uint64_t(h.generation) << 32) | h.index; }
  void Push(uint32_t slot);
  void Hold(uint32_t slot) { held_.emplace_back(slot, calls_[slot].seq); }
  void Free(uint32_t slot);
  void Unlist(uint32_t slot);

  std::vector<Call> calls_;
  std::vector<uint32_t> freeSlots_;
  std::vector<Due> run_;  // sorted; entries before runHead_ are spent
  size_t runHead_ = 0;
  std::vector<Due> fresh_;  // a heap, earliest on top
  std::vector<std::pair<uint32_t, uint64_t>> held_;  // slot and sequence, waiting out the running pass
  std::unordered_map<uint64_t, std::vector<uint32_t>> byOwner_;
  uint64_t nextSeq_ = 1;
  bool running_ = false;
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
  // Resumes once; false when the routine has ended (or was stopped while it
  // ran) and its frame is gone.
  bool Resume(const Entry& entry);
  static bool Ready(const RoutineWait& wait);
  std::vector<Entry> entries_;
  // Routines inside a resume right now (a routine may start another). A
  // stop aimed at one of them is carried out once it has suspended, since
  // its frame cannot be destroyed under its own feet.
  std::vector<Entry> running_;
  std::vector<RoutineId> stopAfterResume_;
  RoutineId nextId_ = 1;
};

}  // namespace engine
