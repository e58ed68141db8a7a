/*
 * Carries a tween from its settings to its end. Advance turns clock time into tween time, and GoTo
 * picks the leg, calls Startup once, renders and fires the callbacks. A nested tween skips Advance
 * and is moved by its sequence calling GoTo directly. Callbacks may kill the tween, so killed_ is
 * tested again after they run.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
// Keeps the leg index of a long-running endless tween within an int.
constexpr float kMaxLeg = 1e9f;
}  // namespace

// Negative and NaN durations become 0.
Tween::Tween(float duration) : duration_(duration > 0 ? duration : 0), startClock_(Time::Now(TimeBase::Scaled)) {}

TweenPtr Tween::SetDelay(float seconds) {
  delay_ = seconds > 0 ? seconds : 0;
  return shared_from_this();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes one leg.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
  return shared_from_this();
}

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  return shared_from_this();
}

TweenPtr Tween::SetRelative(bool relative) {
  relative_ = relative;
  return shared_from_this();
}

TweenPtr Tween::SetId(TweenId id) {
  // Unfile must run while the old id is still set and File once the new one is; SetTarget keeps
  // the same order.
  if (manager_) manager_->Unfile(*this);
  id_ = std::move(id);
  if (manager_) manager_->File(*this);
  return shared_from_this();
}

TweenPtr Tween::SetTarget(Object* target) {
  if (manager_) manager_->Unfile(*this);
  target_ = target;
  // Remembered separately so that TargetLost can tell a target that is gone from one that was
  // never set.
  hasTarget_ = target != nullptr;
  targetKey_ = target;
  if (manager_) manager_->File(*this);
  return shared_from_this();
}

TweenPtr Tween::SetTimeBase(TimeBase base) {
  const float oldNow = Time::Now(timeBase_);
  const float newNow = Time::Now(base);
  // Keeps the elapsed time across the switch: old clock 10 and start 7 make 3 s, so at new clock
  // 50 the start becomes 47. pausedAt_ is shifted the same way.
  startClock_ = newNow - (oldNow - startClock_);
  if (paused_) pausedAt_ = newNow - (oldNow - pausedAt_);
  timeBase_ = base;
  return shared_from_this();
}

TweenPtr Tween::OnStart(Callback callback) {
  onStart_ = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnUpdate(Callback callback) {
  onUpdate_ = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnStepComplete(Callback callback) {
  onStepComplete_ = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnComplete(Callback callback) {
  onComplete_ = std::move(callback);
  return shared_from_this();
}
TweenPtr Tween::OnKill(Callback callback) {
  onKill_ = std::move(callback);
  return shared_from_this();
}

// Leaves out the delay; three loops of 2 s give 6.
float Tween::fullDuration() const {
  return loops_ < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops_);
}

void Tween::Pause() {
  if (killed_ || nested_ || paused_) return;
  paused_ = true;
  pausedAt_ = Time::Now(timeBase_);
}

void Tween::Play() {
  if (killed_ || nested_ || !paused_) return;
  paused_ = false;
  // Moves the start by the length of the pause, so a pause from 10 to 14 adds nothing to the
  // elapsed time.
  startClock_ += Time::Now(timeBase_) - pausedAt_;
}

void Tween::Kill(bool complete) {
  if (killed_ || nested_ || completing_) return;  // completing_: asked again by a callback of the final update
  if (complete && !completed_ && !TargetLost()) {
    // A sequence's duration is only final after Layout, and fullDuration depends on it.
    if (!started_) Layout();
    completing_ = true;
    GoTo(fullDuration(), true);  // ends in Finish unless a callback killed it first
    completing_ = false;
  }
  Finish();
}

bool Tween::TargetLost() const { return hasTarget_ && !target_.Get(); }

void Tween::Fire(const Callback& callback) {
  if (!callback) return;
  // A copy: the callback may end this tween, which drops its callbacks.
  const Callback call = callback;
  CallContained("tween callback", target_.Get(), call);
}

void Tween::DropCallbacks() {
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
}

// Ends the tween without onKill_, as for a lost target; Finish is the way out that fires it.
void Tween::Stop() {
  killed_ = true;
  DropCallbacks();
}

void Tween::Finish() {
  if (killed_) return;
  // Set before the callback, so a Kill made from inside onKill_ returns at once.
  killed_ = true;
  Fire(onKill_);
  DropCallbacks();
}

void Tween::Advance() {
  if (killed_ || paused_ || nested_) return;
  if (TargetLost()) {
    Stop();
    return;
  }
  const float elapsed = Time::Now(timeBase_) - startClock_;
  if (elapsed < delay_) return;
  if (!started_) Layout();
  // Infinite for an endless tween, so the end test below never passes for it.
  const float total = fullDuration();
  // The same comparison as a delayed call's, so equal lengths end together.
  if (elapsed >= delay_ + total)
    GoTo(total, true);
  else
    GoTo(std::min(elapsed - delay_, total), false);
}

void Tween::GoTo(float time, bool end) {
  if (!started_) {
    started_ = true;
    Startup();
    Fire(onStart_);
    if (killed_) return;
  }
  int leg = 0;
  float legTime = duration_;
  if (end) {
    // An endless tween has no last leg, so it completes the one it is on.
    leg = loops_ < 0 ? std::max(leg_, 0) : loops_ - 1;
  } else if (duration_ > 0) {
    // For 2 s legs, time 5 is leg 2 at 1 s. With three loops, time 6 would give leg 3, so the cap
    // below keeps leg 2 and its time becomes 2.
    leg = static_cast<int>(std::min(std::floor(time / duration_), kMaxLeg));
    if (loops_ >= 0) leg = std::min(leg, loops_ - 1);
    legTime = std::clamp(time - static_cast<float>(leg) * duration_, 0.0f, duration_);
  }
  const int prevLeg = leg_;
  const float prevTime = legTime_;
  leg_ = leg;
  legTime_ = legTime;
  if (!end) completed_ = false;  // a nested tween played again
  Render(prevLeg, prevTime, leg, legTime);
  if (killed_) return;
  Fire(onUpdate_);
  // One call for each leg left behind; the last leg's call comes with completion below.
  for (int l = prevLeg; l < leg && !killed_; ++l) Fire(onStepComplete_);
  // completed_ keeps a nested tween that is shown at its end again from completing twice.
  if (!end || completed_ || killed_) return;
  completed_ = true;
  Fire(onStepComplete_);
  if (killed_) return;
  Fire(onComplete_);
  // A nested tween stays alive so that its sequence can play it again on another leg.
  if (!nested_) Finish();
}

// Leaves started_ set, so a replay skips Startup and onStart_ and keeps the start values first
// read. The time of -1 tells Sequence::Render to begin before 0.
void Tween::Rewind() {
  if (!started_) return;
  RewindRender();
  leg_ = 0;
  legTime_ = -1;
  completed_ = false;
}

}  // namespace engine
