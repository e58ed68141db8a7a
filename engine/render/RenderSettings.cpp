/*
 * Works out how much surface colour survives the fog at a depth, clamping negative depths to 0.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>
#include <cmath>

namespace engine {

float RenderSettings::FogFactor(float depth) const {
  if (!fog) return 1;
  const float d = std::max(depth, 0.0f);
  switch (fogMode) {
    case FogMode::Linear: {
      const float span = fogEndDistance - fogStartDistance;
      // With start 0 and end 300, depth 75 keeps 0.75; an empty or reversed span becomes a hard
      // edge at the end.
      return span > 0 ? Clamp01((fogEndDistance - d) / span) : (d < fogEndDistance ? 1.0f : 0.0f);
    }
    case FogMode::Exponential:
      return Clamp01(std::exp(-fogDensity * d));
    case FogMode::ExponentialSquared:
      return Clamp01(std::exp(-(fogDensity * d) * (fogDensity * d)));
  }
  return 1;
}

}  // namespace engine
