#pragma once
// A tween: a value moved over time (a tweener) or a timeline of tweens (a
// sequence). The tween manager runs live tweens in step 8 of each frame.
// Builders (Tweens, TransformTweens, UITweens) return shared handles that
// stay safe to use after the tween has ended: controls on it do nothing.
// Settings return the handle, so they chain and the result can go straight
// into a sequence: seq->Append(TransformTweens::Move(t, p, 1)->SetEase(e)).
//
// Timing: a tween counts from the clock value of the frame it was made in,
// measured as `now - start` like a delayed call, so Invoke(f, 0.3) and a
// 0.3 s tween made together end in the same frame. It completes in the
// first update where the elapsed time reaches delay + loops x duration,
// lands exactly on its end state, then calls back.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace engine {

// How legs after the first run: from the start again, back and forth, or
// each one adding its change to the one before.
enum class LoopType { Restart, Yoyo, Incremental };

class TweenManager;

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;
  virtual ~Tween() = default;

  // Settings are read as the tween runs; a nested tween's timing is read
  // when its sequence starts.
  std::shared_ptr<Tween> SetDelay(float seconds);
  // The number of legs, each one duration long; -1 runs endlessly (inside a
  // sequence, one leg). Sequences run incremental loops as restarts.
  std::shared_ptr<Tween> SetLoops(int loops, LoopType type = LoopType::Restart);
  // Value tweens only: a sequence runs its children on linear time.
  std::shared_ptr<Tween> SetEase(Ease ease);
  // Value tweens only: the end value is an offset from the start value read
  // when the tween starts (for rotations, a rotation applied after it).
  std::shared_ptr<Tween> SetRelative(bool relative = true);
  std::shared_ptr<Tween> SetId(TweenId id);
  // The object acted on: once it is destroyed the tween stops without
  // calling back. Builders set it.
  std::shared_ptr<Tween> SetTarget(Object* target);
  // Scaled time by default; unscaled and real time run at a time scale of 0.
  // Changing it keeps the time already elapsed.
  std::shared_ptr<Tween> SetTimeBase(TimeBase base);

  // The first time the tween runs, after its delay.
  std::shared_ptr<Tween> OnStart(Callback callback);
  // After each update.
  std::shared_ptr<Tween> OnUpdate(Callback callback);
  // At the end of each leg.
  std::shared_ptr<Tween> OnStepComplete(Callback callback);
  std::shared_ptr<Tween> OnComplete(Callback callback);
  // When the tween ends, completed or killed (not when its target is lost).
  std::shared_ptr<Tween> OnKill(Callback callback);

  // Stops the tween's clock; Play goes on from there. Nested tweens follow
  // their sequence and ignore these.
  void Pause();
  void Play();
  // Ends the tween; with complete, it first jumps to its end state and
  // calls its completion callbacks.
  void Kill(bool complete = false);

  bool active() const { return !killed_; }
  bool playing() const { return !killed_ && !paused_; }
  bool completed() const { return completed_; }
  float delay() const { return delay_; }
  // One leg.
  float duration() const { return duration_; }
  int loops() const { return loops_; }
  // Every leg, delay excluded; infinity when endless.
  float fullDuration() const;
  const TweenId& id() const { return id_; }
  // None when none was set or it was destroyed.
  Object* target() const { return target_.Get(); }
  TimeBase timeBase() const { return timeBase_; }
  bool nested() const { return nested_; }

 protected:
  explicit Tween(float duration);

  // Reads start values, once, when the tween first runs.
  virtual void Startup() {}
  // Shows the tween `time` seconds into leg `leg`, coming from its previous
  // position (prevTime < 0: none since the start or the last rewind).
  virtual void Render(int prevLeg, float prevTime, int leg, float time) = 0;
  // Shows the start state, without callbacks.
  virtual void RewindRender() = 0;
  // A sequence places its children (their settings may change until it starts).
  virtual void Layout() {}

  void Fire(const Callback& callback);
  bool killed() const { return killed_; }
  // Releases what callbacks hold (they may hold this tween's own handle).
  virtual void DropCallbacks();

  float duration_;
  Ease ease_ = kDefaultEase;
  bool relative_ = false;
  LoopType loopType_ = LoopType::Restart;

 private:
  friend class Sequence;
  friend class TweenManager;

  // One frame of a top-level tween.
  void Advance();
  // Moves to `time` after the delay; `end` is the final state.
  void GoTo(float time, bool end);
  // Back to the start state for a restarting sequence.
  void Rewind();
  bool TargetLost() const;
  // Ends without callbacks (target lost, or a failure inside the tween).
  void Stop();
  void Finish();

  TweenManager* manager_ = nullptr;  // the one running it, which files it by target and id
  uint64_t serial_ = 0;             // its place in creation order
  const Object* targetKey_ = nullptr;  // what it is filed under; never read through
  float startClock_;
  float pausedAt_ = 0;
  float delay_ = 0;
  int loops_ = 1;
  TimeBase timeBase_ = TimeBase::Scaled;
  TweenId id_;
  Ref<Object> target_;
  bool hasTarget_ = false;
  bool started_ = false;
  bool paused_ = false;
  bool completed_ = false;
  bool killed_ = false;
  bool nested_ = false;
  bool completing_ = false;
  int leg_ = 0;
  float legTime_ = -1;
  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

using TweenPtr = std::shared_ptr<Tween>;

}  // namespace engine
