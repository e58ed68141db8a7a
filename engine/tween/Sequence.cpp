/*
 * Lays entries out on a timeline and plays them by sweeping over it. Each added entry triggers
 * Layout, which sets the start and end times; Render then splits a move across legs into sweeps,
 * and each sweep shows the children it touches through GoTo and fires the callbacks it passes.
 * Joined tweens are marked nested, so this sequence alone drives them. Entries can no longer be
 * added once it starts, which keeps the list stable while a sweep walks it.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Needs the sequence to be owned by a shared_ptr already, as shared_from_this does.
std::shared_ptr<Sequence> Sequence::Self() { return std::static_pointer_cast<Sequence>(shared_from_this()); }

bool Sequence::Open() const {
  if (!started_ && !nested_ && !killed_) return true;
  Log::Error("a sequence cannot change once it has started, ended or been nested");
  return false;
}

std::shared_ptr<Sequence> Sequence::AddEntry(Entry entry) {
  entries_.push_back(std::move(entry));
  Layout();
  return Self();
}

std::shared_ptr<Sequence> Sequence::AddTween(Placement placement, float at, TweenPtr tween) {
  if (!Open()) return Self();
  // The test against this keeps a sequence from holding itself, which would make Layout recurse
  // without end.
  if (!tween || tween.get() == this || tween->started_ || tween->killed_ || tween->nested_) {
    Log::Error("only a tween that has not started, ended or joined a sequence can join one");
    return Self();
  }
  if (tween->loops_ < 0) Log::Warning("an endless tween runs one leg inside a sequence");
  // From here on the tween's own Advance, Pause, Play and Kill return at once.
  tween->nested_ = true;
  return AddEntry({Kind::Tween, placement, at, std::move(tween), nullptr});
}

std::shared_ptr<Sequence> Sequence::Append(TweenPtr tween) { return AddTween(Placement::AtEnd, 0, std::move(tween)); }
std::shared_ptr<Sequence> Sequence::Join(TweenPtr tween) { return AddTween(Placement::WithLast, 0, std::move(tween)); }
std::shared_ptr<Sequence> Sequence::Insert(float at, TweenPtr tween) { return AddTween(Placement::At, std::max(at, 0.0f), std::move(tween)); }

std::shared_ptr<Sequence> Sequence::AppendInterval(float seconds) {
  if (!Open()) return Self();
  return AddEntry({Kind::Interval, Placement::AtEnd, std::max(seconds, 0.0f), nullptr, nullptr});
}

std::shared_ptr<Sequence> Sequence::AppendCallback(Callback callback) {
  if (!Open()) return Self();
  return AddEntry({Kind::Callback, Placement::AtEnd, 0, nullptr, std::move(callback)});
}

std::shared_ptr<Sequence> Sequence::InsertCallback(float at, Callback callback) {
  if (!Open()) return Self();
  return AddEntry({Kind::Callback, Placement::At, std::max(at, 0.0f), nullptr, std::move(callback)});
}

// Starts from scratch each time, because a child's delay or loops can still be set after it
// joined; Advance and Kill run it again before the first start. Appending 2 s, joining 3 s, then
// appending 1 s gives starts 0, 0 and 3 and a duration of 4.
void Sequence::Layout() {
  float end = 0;
  float lastStart = 0;
  for (Entry& e : entries_) {
    e.start = e.placement == Placement::AtEnd ? end : e.placement == Placement::WithLast ? lastStart : e.requested;
    lastStart = e.start;
    switch (e.kind) {
      case Kind::Interval: e.end = e.start + e.requested; break;
      case Kind::Callback: e.end = e.start; break;
      case Kind::Tween:
        // The child goes first: a nested sequence only knows its duration after its own layout.
        e.tween->Layout();
        // An endless child would have an infinite end and push everything appended after it out of
        // reach.
        if (e.tween->loops_ < 0) e.tween->loops_ = 1;
        e.end = e.start + e.tween->delay_ + e.tween->fullDuration();
        break;
    }
    // An inserted entry may lie inside the timeline, so the end never moves back.
    end = std::max(end, e.end);
  }
  duration_ = end;
}

// On leg 1 of a 5 s Yoyo sequence, leg time 1 is sequence time 4.
float Sequence::Local(int leg, float time) const {
  return loopType_ == LoopType::Yoyo && leg % 2 == 1 ? duration_ - time : time;
}

void Sequence::Render(int prevLeg, float prevTime, int leg, float time) {
  int l = prevLeg;
  // A negative time means nothing has been shown since a rewind. Starting from -1 rather than 0
  // lets a callback at time 0 count as passed.
  float from = prevTime < 0 ? -1 : Local(prevLeg, prevTime);
  if (leg < prevLeg) {
    // Played backwards across a leg (inside a parent going back): replay.
    RewindRender();
    l = 0;
    from = -1;
  }
  // Finishes each leg left behind before entering the next. A 2 s Restart sequence going from 1.5
  // on leg 0 to 0.5 on leg 1 sweeps 1.5 to 2, rewinds, then sweeps -1 to 0.5.
  for (; l < leg && !killed(); ++l) {
    Sweep(from, Local(l, duration_));
    if (loopType_ == LoopType::Yoyo) {
      // The next leg begins where this one turned, so nothing is rewound.
      from = Local(l + 1, 0);
    } else {
      RewindRender();
      from = -1;
    }
  }
  if (!killed()) Sweep(from, Local(leg, time));
}

void Sequence::RewindRender() {
  // Last to first, so where children share a value the earliest one's start is written last and
  // stays.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
    if (it->kind == Kind::Tween && !it->tween->killed_) it->tween->Rewind();
}

void Sequence::DropCallbacks() {
  Tween::DropCallbacks();
  // Entries stay (a sweep may be walking them); only what they hold goes.
  for (Entry& e : entries_) {
    e.callback = nullptr;
    if (e.tween) e.tween->DropCallbacks();
  }
}

// Shows every child whose span the move from `from` to `to` touches, in
// order going forwards and in reverse going backwards (so the earlier
// child's value wins), and fires the callbacks passed on the way.
void Sequence::Sweep(float from, float to) {
  if (to >= from) {
    for (size_t i = 0; i < entries_.size() && !killed(); ++i) {
      Entry& e = entries_[i];
      // The span leaves out its starting point here and in the backward branch, so a callback
      // exactly at a Yoyo turn fires once, not on both legs.
      if (e.kind == Kind::Callback && from < e.start && e.start <= to) Fire(e.callback);
      if (e.kind == Kind::Tween && e.start <= to && e.end > from) RenderChild(e, to);
    }
  } else {
    for (size_t i = entries_.size(); i-- > 0 && !killed();) {
      Entry& e = entries_[i];
      if (e.kind == Kind::Callback && to <= e.start && e.start < from) Fire(e.callback);
      if (e.kind == Kind::Tween && e.end >= to && e.start < from) RenderChild(e, to);
    }
  }
}

void Sequence::RenderChild(Entry& entry, float time) {
  Tween& child = *entry.tween;
  if (child.killed_) return;
  if (child.TargetLost()) {
    child.Stop();
    return;
  }
  // With a start of 2 and a delay of 1, sequence time 3.5 is child time 0.5.
  const float local = time - entry.start - child.delay_;
  // Still in the child's delay. One that has started was reached going backwards and returns to
  // its beginning; one that has not is left alone, so its startup waits for the delay.
  if (local < 0) {
    if (child.started_) child.GoTo(0, false);
    return;
  }
  const float total = child.fullDuration();
  // Compares with the end stored by Layout, since rounding in the subtraction could leave local
  // just short of total and the child uncompleted.
  if (time >= entry.end)
    child.GoTo(total, true);
  else
    child.GoTo(std::min(local, total), false);
}

}  // namespace engine
