/*
 * Runs delayed calls and coroutines as their waits end, one RunDue pass at a time. A call lives in
 * a reusable slot of calls_, while the queues hold only its due time, slot and sequence number; an
 * entry whose number no longer matches its slot is skipped, so cancelling need not search the
 * queues. Routines are kept as raw coroutine handles, which are emptied when the routine ends and
 * swept out at the end of a pass.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Contained.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

void Scheduler::Add(Handle owner, std::string name, float delay, float period, bool repeating,
                    std::function<void()> fn) {
  uint32_t slot;
  if (freeSlots_.empty()) {
    slot = static_cast<uint32_t>(calls_.size());
    calls_.emplace_back();
  } else {
    slot = freeSlots_.back();
    freeSlots_.pop_back();
  }
  calls_[slot] = {owner, std::move(name), Time::Now(TimeBase::Scaled), delay < 0 ? 0 : delay, period, repeating,
                  nextSeq_++, std::move(fn)};
  // Calls without an owner stay out of byOwner_, so Cancel and CancelAll cannot reach them.
  if (owner.index != 0) byOwner_[OwnerKey(owner)].push_back(slot);
  // A zero-delay call that adds another like it would keep the pass going forever if the new one
  // were queued at once.
  if (running_)
    Hold(slot);
  else
    Push(slot);
}

void Scheduler::Push(uint32_t slot) {
  const Call& c = calls_[slot];
  fresh_.push_back({c.start + c.delay, c.seq, slot});
  std::push_heap(fresh_.begin(), fresh_.end(), Due::After);
}

const Scheduler::Due* Scheduler::Front() const {
  const Due* run = runHead_ < run_.size() ? &run_[runHead_] : nullptr;
  const Due* fresh = fresh_.empty() ? nullptr : &fresh_.front();
  if (!run || !fresh) return run ? run : fresh;
  return Due::Before(*run, *fresh) ? run : fresh;
}

void Scheduler::PopFront(const Due* front) {
  if (runHead_ < run_.size() && front == &run_[runHead_]) {
    ++runHead_;
    return;
  }
  std::pop_heap(fresh_.begin(), fresh_.end(), Due::After);
  fresh_.pop_back();
}

// Merging costs the heap's size plus the run entries due after its earliest,
// so it waits until the heap is a fair share of the run. A heap filled in due
// order (as a pass re-queues its repeating calls) is already sorted.
void Scheduler::FoldIfLarge() {
  constexpr size_t kSmallHeap = 32;
  const size_t live = run_.size() - runHead_;
  // With 40 entries in the heap, a run of 160 live ones is merged and one of 161 is left for
  // later.
  if (fresh_.size() <= kSmallHeap || fresh_.size() * 4 < live) return;
  if (!std::is_sorted(fresh_.begin(), fresh_.end(), Due::Before)) std::sort(fresh_.begin(), fresh_.end(), Due::Before);
  if (runHead_ * 2 >= run_.size()) {
    run_.erase(run_.begin(), run_.begin() + static_cast<std::ptrdiff_t>(runHead_));
    runHead_ = 0;
  }
  size_t from = run_.size();
  size_t take = fresh_.size();
  run_.resize(from + take);
  // Fills from the back so that no run entry is overwritten before it is moved. With calls due at
  // 1 and 4 in the run and 2 and 5 in the heap, it places 5, 4, 2 and stops, 1 being in its place
  // already.
  for (size_t to = run_.size(); take > 0;)
    run_[--to] = from > runHead_ && Due::Before(fresh_[take - 1], run_[from - 1]) ? run_[--from] : fresh_[--take];
  fresh_.clear();
}

void Scheduler::Unlist(uint32_t slot) {
  const Call& c = calls_[slot];
  if (c.owner.index == 0) return;
  const auto it = byOwner_.find(OwnerKey(c.owner));
  if (it == byOwner_.end()) return;
  std::erase(it->second, slot);
  if (it->second.empty()) byOwner_.erase(it);
}

// The heap keeps the freed slot's entry until it comes up; the slot's new
// sequence number tells it apart.
void Scheduler::Free(uint32_t slot) {
  Call& c = calls_[slot];
  // Numbering starts at 1, so 0 matches no queued or held entry and they all go stale at once.
  c.seq = 0;
  c.fn = nullptr;
  c.name.clear();
  freeSlots_.push_back(slot);
}

void Scheduler::Cancel(Handle owner, const std::string& name) {
  const auto it = byOwner_.find(OwnerKey(owner));
  if (it == byOwner_.end()) return;
  std::vector<uint32_t>& slots = it->second;
  for (size_t i = 0; i < slots.size();) {
    if (calls_[slots[i]].name != name) {
      ++i;
      continue;
    }
    Free(slots[i]);
    slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (slots.empty()) byOwner_.erase(it);
}

void Scheduler::CancelAll(Handle owner) {
  const auto it = byOwner_.find(OwnerKey(owner));
  if (it == byOwner_.end()) return;
  for (uint32_t slot : it->second) Free(slot);
  byOwner_.erase(it);
}

bool Scheduler::IsPending(Handle owner, const std::string& name) const {
  const auto it = byOwner_.find(OwnerKey(owner));
  return it != byOwner_.end() &&
         std::any_of(it->second.begin(), it->second.end(), [&](uint32_t slot) { return calls_[slot].name == name; });
}

void Scheduler::Clear() {
  calls_.clear();
  freeSlots_.clear();
  run_.clear();
  runHead_ = 0;
  fresh_.clear();
  held_.clear();
  byOwner_.clear();
}

void Scheduler::RunDue() {
  const float now = Time::Now(TimeBase::Scaled);
  FoldIfLarge();
  running_ = true;
  while (const Due* front = Front()) {
    const Due top = *front;
    Call& c = calls_[top.slot];
    if (c.seq != top.seq) {  // cancelled or already ran
      PopFront(front);
      continue;
    }
    // Elapsed time is measured the same way as a tween's (now - start), so a
    // call and a tween of equal length started together end in the same frame.
    if (!(now - c.start >= c.delay)) break;
    PopFront(front);
    const Object* owner = nullptr;
    if (c.owner.index != 0 && !(owner = ObjectTable::Resolve(c.owner))) {
      Unlist(top.slot);
      Free(top.slot);
      continue;
    }
    // The call may cancel itself or add others (which may grow calls_), so
    // it runs from a local and the slot is looked up again afterwards.
    std::function<void()> fn = std::move(c.fn);
    // Advancing from the due time rather than from now keeps the rhythm when frames come late:
    // added at 10 with delay 2 and period 0.5, it is due at 12, 12.5, 13. A pass runs it once at
    // most, so a call that has fallen behind catches up over later passes. A period of 0 or less
    // makes it due again at the next pass.
    if (c.repeating) {
      c.start = c.period > 0 ? c.start + c.delay : now;
      c.delay = c.period > 0 ? c.period : 0;
      Hold(top.slot);
    } else {
      Unlist(top.slot);
      Free(top.slot);
    }
    CallContained("Invoke", owner, fn);
    Call& after = calls_[top.slot];
    // A one-shot call's slot is already free and may hold a new call by now, and a repeating call
    // may have cancelled itself; the matching number shows that the function still belongs here.
    if (after.seq == top.seq) after.fn = std::move(fn);
  }
  running_ = false;
  for (const auto& [slot, seq] : held_)
    if (calls_[slot].seq == seq) Push(slot);
  held_.clear();
  FoldIfLarge();
}

RoutineRunner::~RoutineRunner() { Clear(); }

// Runs the routine up to its first wait before returning, so one that ends without waiting is
// never stored, though its id is still returned.
RoutineId RoutineRunner::Start(Handle owner, Routine routine) {
  Entry entry{nextId_++, owner, routine.Release()};
  if (Resume(entry)) entries_.push_back(entry);
  return entry.id;
}

void RoutineRunner::Stop(RoutineId id) {
  for (const Entry& e : running_)
    if (e.id == id) stopAfterResume_.push_back(id);
  for (Entry& e : entries_)
    if (e.id == id && e.handle) {
      // A running routine's frame is left to Resume, which destroys it through its own copy of the
      // entry. The emptied entry stays in the list, so the indexes of a pass under way do not
      // shift.
      if (std::none_of(running_.begin(), running_.end(), [&](const Entry& r) { return r.id == id; })) e.handle.destroy();
      e.handle = {};
    }
}

void RoutineRunner::StopAll(Handle owner) {
  for (const Entry& e : running_)
    if (e.owner == owner) Stop(e.id);
  for (Entry& e : entries_)
    if (e.owner == owner && e.handle) Stop(e.id);
}

void RoutineRunner::Clear() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
}

bool RoutineRunner::Ready(const RoutineWait& wait) {
  // A wait made in frame 10 is first tested in frame 11, so waiting zero seconds still costs a
  // frame.
  if (Time::frameCount() <= wait.frame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return Time::Now(wait.base) - wait.start >= wait.seconds;
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
  }
  return true;
}

bool RoutineRunner::Resume(const Entry& entry) {
  Object* owner = ObjectTable::Resolve(entry.owner);
  running_.push_back(entry);
  entry.handle.resume();
  running_.pop_back();
  const auto stopped = std::find(stopAfterResume_.begin(), stopAfterResume_.end(), entry.id);
  const bool stop = stopped != stopAfterResume_.end();
  if (stop) stopAfterResume_.erase(stopped);
  // A routine stopped during its own resume runs on to its next wait or its end, and only then is
  // its frame destroyed.
  if (!entry.handle.done() && !stop) return true;
  if (std::exception_ptr error = entry.handle.done() ? entry.handle.promise().error : nullptr) {
    const auto* component = dynamic_cast<const Component*>(owner);
    const std::string who = component && component->alive() ? component->name() : "?";
    Contained::Report("routine", who, error);
  }
  entry.handle.destroy();
  return false;
}

void RoutineRunner::RunDue() {
  const size_t count = entries_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    if (!entries_[i].handle) continue;
    auto* owner = dynamic_cast<Component*>(ObjectTable::Resolve(entries_[i].owner));
    // An inactive owner ends the routine for good; activating the object again does not bring it
    // back.
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      entries_[i].handle.destroy();
      entries_[i].handle = {};
      continue;
    }
    // A condition that throws ends its routine.
    enum class Check { Threw, Waiting, Ready } check = Check::Threw;
    const RoutineWait& wait = entries_[i].handle.promise().wait;
    CallContained("a routine's wait condition", owner, [&check, &wait] { check = Ready(wait) ? Check::Ready : Check::Waiting; });
    if (check == Check::Threw) {
      entries_[i].handle.destroy();
      entries_[i].handle = {};
      continue;
    }
    if (check == Check::Waiting) continue;
    const Entry entry = entries_[i];
    // Resume may grow the list (new routines) or stop this one.
    if (!Resume(entry)) entries_[i].handle = {};
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

}  // namespace engine
