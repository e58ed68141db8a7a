#include "engine/core/Random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator;
  return generator;
}

}  // namespace

void Random::Seed(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Reject the top remainder of the 2^32 draws so every value is equally likely.
  const std::uint64_t limit = ((std::uint64_t{1} << 32) / span) * span;
  std::uint64_t draw = Generator()();
  while (draw >= limit) draw = Generator()();
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(draw % span));
}

float Random::Range(float min, float max) { return std::lerp(min, max, value()); }

float Random::value() {
  // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
  constexpr float kTop = static_cast<float>((1u << 24) - 1u);
  return static_cast<float>(Generator()() >> 8) / kTop;
}

}  // namespace engine
