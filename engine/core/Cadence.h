#pragma once
// A steady rate of events (a gun's shots, a jet's damage ticks) counted out
// frame by frame in game time. Every event whose time falls within a frame is
// due in that frame, and the wait to the next one keeps what the frame ran
// past the last, so the events of a second are as many at 10 frames a second
// as at 240. One that was not asked for its events for longer than a frame
// (a gun not firing) starts its rhythm over instead of making up for the
// time it was idle.
#include <algorithm>
#include <cmath>

namespace engine {

class Cadence {
 public:
  // The most events one frame yields: past it the rest are dropped, so no
  // period makes a frame endless.
  static constexpr int kMostPerFrame = 1000;

  // A frame of dt seconds passes.
  void Pass(float dt) {
    mUntilNext -= dt;
    mLastStep = dt;
  }

  // Takes the events now due at one every `period` seconds (none for a
  // period that is not above 0) and returns how many.
  int Take(float period) {
    if (!(period > 0) || !(mUntilNext < 0)) return 0;
    // Due since before the last frame began, it was idle: the rhythm starts now.
    const float late = -mUntilNext > mLastStep ? 0.0f : -mUntilNext;
    const double due = std::ceil(static_cast<double>(late) / period);
    const int count = due < 1 ? 1 : static_cast<int>(std::min<double>(due, kMostPerFrame));
    mUntilNext = due > kMostPerFrame ? 0 : static_cast<float>(count * static_cast<double>(period) - late);
    return count;
  }

  // Seconds to the next event; below 0 when it is due.
  float untilNext() const { return mUntilNext; }

 private:
  float mUntilNext = 0;
  float mLastStep = 0;
};

}  // namespace engine
