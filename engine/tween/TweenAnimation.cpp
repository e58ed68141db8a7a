/*
 * Plays one transform tween from the fields registered below, which templates fill in. Start leads
 * to Play, which resumes the tween held in tween_ or has Make build a new one, and Kill drops it,
 * so the next Play starts afresh.
 */
#include "engine/tween/TweenAnimation.h"

#include "engine/core/ClassRegistry.h"
#include "engine/tween/TransformTweens.h"

namespace engine {

void TweenAnimation::Start() {
  if (autoPlay) Play();
}

void TweenAnimation::Play() {
  if (tween_ && tween_->active()) {
    tween_->Play();
    return;
  }
  // Chaining after Make works because settings are read as the tween runs. isRelative has to be
  // set before the first run, when the start value is read.
  tween_ = Make()->SetDelay(delay)->SetLoops(loops, loopType)->SetRelative(isRelative);
}

void TweenAnimation::Kill() {
  if (tween_) tween_->Kill();
  tween_.reset();
}

TweenPtr TweenAnimation::Make() {
  Transform* t = transform();
  switch (animationType) {
    case AnimationType::Move:
      return TransformTweens::Move(t, endValue, duration);
    case AnimationType::LocalMove:
      return TransformTweens::LocalMove(t, endValue, duration);
    case AnimationType::Rotate:
      return TransformTweens::Rotate(t, endValue, duration, RotateMode::FastBeyond360);
    case AnimationType::LocalRotate:
      return TransformTweens::LocalRotate(t, endValue, duration, RotateMode::FastBeyond360);
    case AnimationType::Scale:
      return TransformTweens::Scale(t, endValue, duration);
  }
  // Reached only when animationType holds a value outside the enumerators; it then plays as a
  // Move.
  return TransformTweens::Move(t, endValue, duration);
}

ENGINE_REGISTER_CLASS(TweenAnimation, Behaviour) {
  c.Field("animationType", &TweenAnimation::animationType);
  c.Field("endValue", &TweenAnimation::endValue);
  c.Field("isRelative", &TweenAnimation::isRelative);
  // Not so short that a step passes countless loops.
  c.Field("duration", &TweenAnimation::duration, {0.01f, 3600, 1});
  c.Field("delay", &TweenAnimation::delay, {0, 3600});
  // -1 plays without end, so a count outside plays once.
  c.Field("loops", &TweenAnimation::loops, {-1, 1000000, 1, Outside::fallback});
  c.Field("loopType", &TweenAnimation::loopType);
  c.Field("autoPlay", &TweenAnimation::autoPlay);
  c.Method("Play", &TweenAnimation::Play);
  c.Method("Kill", &TweenAnimation::Kill);
}

}  // namespace engine
