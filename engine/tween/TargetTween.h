#pragma once
// Shared by the builders: a value tween of one object read and written
// through its accessors, with the object as the tween's target. Given no
// object, it logs and returns an ended tween.
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tweens.h"

namespace engine {

template <TweenValue T, typename C, typename Get, typename Set>
TweenPtr TargetTween(C* target, const char* what, Get get, Set set, const T& end, float duration) {
  if (!target) {
    Log::Error("{}: no object to tween", what);
    return Tweens::Ended();
  }
  const Ref<C> ref(target);
  TweenPtr tween = Tweens::To<T>([ref, get] { return static_cast<T>(get(*ref)); },
                                 [ref, set](const T& value) { set(*ref, value); }, end, duration);
  tween->SetTarget(target);
  return tween;
}

}  // namespace engine
