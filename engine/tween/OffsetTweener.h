#pragma once
// A tween that moves a value around its start and back onto it: a punch (a
// decaying swing along a vector) or a shake (random offsets in a box).
#include <functional>

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class OffsetTweener final : public Tween {
 public:
  // Called when the tween first runs: reads the start value and returns
  // what writes start + offset.
  //   [t] { Vector3 s = t->localPosition(); return [t, s](const Vector3& o) { t->SetLocalPosition(s + o); }; }
  using Apply = std::function<void(const Vector3&)>;
  using Begin = std::function<Apply()>;
  // The offset at an eased progress; zero at 0 and at 1.
  using Curve = std::function<Vector3(float)>;

  OffsetTweener(Begin begin, Curve curve, float duration);

 private:
  void Startup() override;
  void Render(int prevLeg, float prevTime, int leg, float time) override;
  void RewindRender() override;

  Begin begin_;
  Curve curve_;
  Apply apply_;
};

}  // namespace engine
