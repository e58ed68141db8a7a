#include "engine/core/Cadence.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Cadence::Pass(float dt) {
  mUntilNext -= dt;
  mLastStep = dt;
}

int Cadence::Take(float period) {
  if (!(period > 0) || !(mUntilNext < 0)) return 0;
  // Due since before the last frame began, it was idle: the rhythm starts now.
  const float late = -mUntilNext > mLastStep ? 0.0f : -mUntilNext;
  const double due = std::ceil(static_cast<double>(late) / period);
  const int count = due < 1 ? 1 : static_cast<int>(std::min<double>(due, kMostPerFrame));
  mUntilNext = due > kMostPerFrame ? 0 : static_cast<float>(count * static_cast<double>(period) - late);
  return count;
}

}  // namespace engine
