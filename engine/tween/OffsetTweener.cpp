/*
 * Gets its writer from begin_ once, at startup, then passes it the curve's offset; rewinding
 * writes a zero offset.
 */
#include "engine/tween/OffsetTweener.h"

namespace engine {

OffsetTweener::OffsetTweener(Begin begin, Curve curve, float duration)
    : Tween(duration), begin_(std::move(begin)), curve_(std::move(curve)) {}

void OffsetTweener::Startup() { apply_ = begin_(); }

void OffsetTweener::Render(int, float, int leg, float time) {
  float progress = duration_ > 0 ? time / duration_ : 1;
  // Odd legs run back before easing: 0.25 becomes 0.75.
  if (loopType_ == LoopType::Yoyo && leg % 2 == 1) progress = 1 - progress;
  apply_(curve_(ApplyEase(ease_, progress)));
}

void OffsetTweener::RewindRender() { apply_(Vector3(0)); }

}  // namespace engine
