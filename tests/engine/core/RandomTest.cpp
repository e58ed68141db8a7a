/*
 * Checks the shared random generator: repeatable sequences per seed, the bounds of integer and
 * float ranges, and an even spread. Seed resets state that later draws advance, so tests that
 * depend on the sequence reseed first, and adding or reordering draws changes the numbers that
 * follow.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

std::vector<float> Draws(std::uint32_t seed) {
  Random::Seed(seed);
  std::vector<float> draws;
  for (int i = 0; i < 8; ++i) {
    draws.push_back(static_cast<float>(Random::Range(0, 1000)));
    draws.push_back(Random::Range(-5.f, 5.f));
    draws.push_back(Random::value());
  }
  return draws;
}

TEST(Random, ASeedRepeatsItsSequenceAndOtherSeedsDiffer) {
  EXPECT_EQ(Draws(7), Draws(7));
  EXPECT_NE(Draws(7), Draws(8));
}

TEST(Random, SequenceForASeedIsFixed) {
  // Replays and recorded tests depend on these exact numbers (worked out by hand from mt19937).
  Random::Seed(12345);
  EXPECT_EQ(Random::Range(0, 100), 90);
  EXPECT_EQ(Random::Range(0, 100), 81);
  EXPECT_EQ(Random::Range(-50, 50), 35);
  EXPECT_NEAR(Random::value(), 0.1307073f, 1e-6f);
}

TEST(Random, IntegerRangesExcludeTheTopAndReachEveryValue) {
  struct Case {
    int min, max;
  };
  for (const Case c : {Case{0, 2}, Case{-3, 4}, Case{10, 11}, Case{-7, -2}}) {
    Random::Seed(1);
    std::set<int> seen;
    // The widest range has 7 values, so 2000 draws all but surely reach each one; the fixed seed
    // makes the outcome repeat.
    for (int i = 0; i < 2000; ++i) {
      const int v = Random::Range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      seen.insert(v);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), c.max - c.min) << c.min << ".." << c.max;
  }
}

TEST(Random, IntegerRangeSpanningEveryIntStaysInRange) {
  Random::Seed(3);
  bool negative = false, positive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width, 4294967295, does not fit in an int, so computing it as max - min in int would
    // overflow.
    const int v = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(v, INT_MAX);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(Random, EmptyOrInvertedIntegerRangeGivesItsMinimum) {
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, -5), 5);
}

TEST(Random, FloatRangesStayWithinBothEndsInEitherOrder) {
  Random::Seed(9);
  for (int i = 0; i < 10000; ++i) {
    const float up = Random::Range(-2.5f, 7.f);
    ASSERT_GE(up, -2.5f);
    ASSERT_LE(up, 7.f);
    // Reversed float bounds still span the interval, whereas a reversed integer range collapses to
    // its first argument.
    const float down = Random::Range(1.f, -1.f);
    ASSERT_GE(down, -1.f);
    ASSERT_LE(down, 1.f);
    const float unit = Random::value();
    ASSERT_GE(unit, 0.f);
    ASSERT_LE(unit, 1.f);
  }
  EXPECT_EQ(Random::Range(3.f, 3.f), 3.f);
}

TEST(Random, UnitValuesSpreadOverTheWholeInterval) {
  Random::Seed(11);
  int buckets[10] = {};
  // A value of exactly 1 is allowed and would give index 10; min puts it in the last bucket.
  for (int i = 0; i < 10000; ++i) ++buckets[std::min(9, static_cast<int>(Random::value() * 10))];
  // Chance alone gives a standard deviation of about 30 per bucket, so 150 is five times that.
  for (int count : buckets) EXPECT_NEAR(count, 1000, 150);
}

}  // namespace
}  // namespace engine
