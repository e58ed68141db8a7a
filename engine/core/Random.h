#pragma once
// The game's one random source. Seeded by the program (or the test harness), so
// a run is repeatable; the draws are our own arithmetic on mt19937 output, whose
// sequence the standard fixes, so a seed gives the same numbers everywhere.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(std::uint32_t seed);
  // Integer in [minInclusive, maxExclusive); an empty range gives minInclusive.
  static int Range(int minInclusive, int maxExclusive);
  // Float between min and max, both ends included (either order).
  static float Range(float min, float max);
  // Float in [0, 1], both ends included.
  static float value();
};

}  // namespace engine
