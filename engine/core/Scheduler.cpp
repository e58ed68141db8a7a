#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

void Scheduler::Add(Handle owner, std::string name, float delay, float period, bool repeating,
                    std::function<void()> fn) {
  entries_.push_back({owner, owner.index != 0, std::move(name), Time::Now(TimeBase::Scaled), delay < 0 ? 0 : delay,
                      period, repeating, nextSeq_++, false, std::move(fn)});
}

void Scheduler::Cancel(Handle owner, const std::string& name) {
  for (Entry& e : entries_)
    if (e.owner == owner && e.name == name) e.cancelled = true;
}

void Scheduler::CancelAll(Handle owner) {
  for (Entry& e : entries_)
    if (e.owner == owner) e.cancelled = true;
}

bool Scheduler::IsPending(Handle owner, const std::string& name) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [&](const Entry& e) { return !e.cancelled && e.owner == owner && e.name == name; });
}

void Scheduler::RunDue() {
  const float now = Time::Now(TimeBase::Scaled);
  // Elapsed time is measured the same way as a tween's (now - start), so a
  // call and a tween of equal length started together end in the same frame.
  auto due = [now](const Entry& e) { return !e.cancelled && now - e.start >= e.delay; };
  // Each pass picks the earliest due call, so calls added meanwhile with no
  // delay run in this pass too. A repeating call runs at most once a frame.
  std::vector<uint64_t> ranRepeating;
  for (;;) {
    Entry* next = nullptr;
    for (Entry& e : entries_) {
      if (!due(e)) continue;
      if (e.owned && !ObjectTable::Resolve(e.owner)) {
        e.cancelled = true;
        continue;
      }
      if (e.repeating && std::find(ranRepeating.begin(), ranRepeating.end(), e.seq) != ranRepeating.end()) continue;
      const float key = e.start + e.delay;
      if (!next || key < next->start + next->delay || (key == next->start + next->delay && e.seq < next->seq)) next = &e;
    }
    if (!next) break;
    std::function<void()> fn = next->fn;
    const Object* owner = next->owned ? ObjectTable::Resolve(next->owner) : nullptr;
    if (next->repeating) {
      ranRepeating.push_back(next->seq);
      next->start = next->start + next->delay;
      next->delay = next->period > 0 ? next->period : 0;
      if (next->period <= 0) next->start = now;  // once per frame
    } else {
      next->cancelled = true;
    }
    CallContained("Invoke", owner, fn);
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.cancelled; }),
                 entries_.end());
}

RoutineRunner::~RoutineRunner() { Clear(); }

RoutineId RoutineRunner::Start(Handle owner, Routine routine) {
  Entry entry{nextId_++, owner, routine.Release()};
  const RoutineId id = entry.id;
  if (Resume(entry)) entries_.push_back(entry);
  return id;
}

void RoutineRunner::StopOrDefer(RoutineId id, Routine::Handle handle) {
  if (std::find(running_.begin(), running_.end(), id) != running_.end())
    stoppedWhileRunning_.push_back(id);
  else
    handle.destroy();
}

void RoutineRunner::Stop(RoutineId id) {
  for (Entry& e : entries_)
    if (e.id == id && e.handle) {
      StopOrDefer(e.id, e.handle);
      e.handle = {};
    }
}

void RoutineRunner::StopAll(Handle owner) {
  for (Entry& e : entries_)
    if (e.owner == owner && e.handle) {
      StopOrDefer(e.id, e.handle);
      e.handle = {};
    }
}

void RoutineRunner::Clear() {
  for (Entry& e : entries_)
    if (e.handle) e.handle.destroy();
  entries_.clear();
}

bool RoutineRunner::Ready(const RoutineWait& wait) const {
  if (Time::frameCount() <= wait.frame) return false;
  switch (wait.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    case RoutineWait::Kind::Seconds: return Time::Now(wait.base) - wait.start >= wait.seconds;
    case RoutineWait::Kind::Condition: return !wait.condition || wait.condition();
  }
  return true;
}

bool RoutineRunner::Resume(Entry& entry) {
  Object* owner = ObjectTable::Resolve(entry.owner);
  running_.push_back(entry.id);
  entry.handle.resume();
  running_.pop_back();
  const auto stopped = std::find(stoppedWhileRunning_.begin(), stoppedWhileRunning_.end(), entry.id);
  if (stopped != stoppedWhileRunning_.end()) {
    stoppedWhileRunning_.erase(stopped);
    entry.handle.destroy();
    entry.handle = {};
    return false;
  }
  if (!entry.handle.done()) return true;
  if (std::exception_ptr error = entry.handle.promise().error) {
    const auto* component = dynamic_cast<const Component*>(owner);
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Log::Error("exception in routine of '{}': {}", component ? component->name() : "?", e.what());
    } catch (...) {
      Log::Error("exception in routine of '{}'", component ? component->name() : "?");
    }
  }
  entry.handle.destroy();
  entry.handle = {};
  return false;
}

void RoutineRunner::RunDue() {
  const size_t count = entries_.size();  // routines started during the pass wait for the next
  for (size_t i = 0; i < count; ++i) {
    if (!entries_[i].handle) continue;
    auto* owner = dynamic_cast<Component*>(ObjectTable::Resolve(entries_[i].owner));
    if (!owner || !owner->gameObject()->activeInHierarchy()) {
      entries_[i].handle.destroy();
      entries_[i].handle = {};
      continue;
    }
    if (!Ready(entries_[i].handle.promise().wait)) continue;
    Entry entry = entries_[i];
    if (!Resume(entry)) entry.handle = {};
    // Resume may have started routines (growing the vector) or stopped this one.
    if (entries_[i].handle) entries_[i].handle = entry.handle;
  }
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.handle; }),
                 entries_.end());
}

}  // namespace engine
