/*
 * Computes the value for a leg and time, then hands it to the setter. Startup fixes from_ and to_
 * once, and each Render works from those two alone, so skipped frames or legs leave no error
 * behind.
 */
#include "engine/tween/Tweener.h"

namespace engine {
namespace {

// Exact at both ends, so a tween lands on its end value.
template <typename T>
T Lerp(const T& a, const T& b, float t) {
  return a * (1 - t) + b * t;
}
// The ends return early because slerp takes the shorter arc and may finish on the negated b: the
// same rotation, but other components.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  if (t == 0) return a;
  if (t == 1) return b;
  return glm::slerp(a, b, t);
}

// The end of a relative tween.
template <typename T>
T Offset(const T& start, const T& by) {
  return start + by;
}
Quaternion Offset(const Quaternion& start, const Quaternion& by) { return start * by; }

// The start of leg n of an incremental tween.
template <typename T>
T Repeat(const T& from, const T& to, int n) {
  return from + (to - from) * static_cast<float>(n);
}
// step turns from into to, so n = 0 gives from, n = 1 gives to, and a 30 degree step at n = 3
// gives 90.
Quaternion Repeat(const Quaternion& from, const Quaternion& to, int n) {
  const Quaternion step = to * glm::inverse(from);
  return glm::angleAxis(glm::angle(step) * static_cast<float>(n), glm::axis(step)) * from;
}

}  // namespace

template <TweenValue T>
Tweener<T>::Tweener(Getter getter, Setter setter, const T& end, float duration)
    : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(end) {}

template <TweenValue T>
void Tweener<T>::Startup() {
  from_ = getter_();
  to_ = relative_ ? Offset(from_, end_) : end_;
}

template <TweenValue T>
void Tweener<T>::Render(int, float, int leg, float time) {
  float progress = duration_ > 0 ? time / duration_ : 1;
  // Mirrored before easing, so odd legs retrace the same curve: a quarter into leg 1 shows what
  // leg 0 showed at 0.75.
  if (loopType_ == LoopType::Yoyo && leg % 2 == 1) progress = 1 - progress;
  const float eased = ApplyEase(ease_, progress);
  // From 2 to 5, leg 1 runs 5 to 8 and leg 2 runs 8 to 11.
  if (loopType_ == LoopType::Incremental && leg > 0)
    setter_(Lerp(Repeat(from_, to_, leg), Repeat(from_, to_, leg + 1), eased));
  else
    setter_(Lerp(from_, to_, eased));
}

template <TweenValue T>
void Tweener<T>::RewindRender() {
  setter_(from_);
}

template class Tweener<float>;
template class Tweener<Vector2>;
template class Tweener<Vector3>;
template class Tweener<Vector4>;
template class Tweener<Quaternion>;

}  // namespace engine
