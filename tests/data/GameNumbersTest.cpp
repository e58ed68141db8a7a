/*
 * Pins down how floats and wide integers become the ints and short texts the game shows.
 * Conversions to int saturate at the int32_t limits and turn NaN into 0, so no input reaches an
 * undefined cast. Rounding to int and rounding to two decimals treat halves differently, and the
 * tables keep that difference fixed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "data/GameNumbers.h"

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

TEST(GameNumbers, RoundToIntSendsHalvesToTheEvenNeighbourAndSaturates) {
  // 2.5 goes down to 2 and 3.5 up to 4, both even. 2147483648.0f is one above kMax and saturates,
  // while its negative is exactly kMin.
  const struct {
    float value;
    int32_t expected;
  } cases[] = {{2.5f, 2},   {3.5f, 4},         {-2.5f, -2},       {-3.5f, -4},    {2.4999f, 2},
               {2.5001f, 3}, {0.5f, 0},         {1.5f, 2},         {-0.4f, 0},     {1e10f, kMax},
               {-1e10f, kMin}, {2147483648.0f, kMax}, {-2147483648.0f, kMin}, {NAN, 0}, {INFINITY, kMax}};
  for (const auto& c : cases) EXPECT_EQ(GameNumbers::RoundToInt(c.value), c.expected) << c.value;
}

TEST(GameNumbers, TruncateAndSaturateStayInsideTheIntRange) {
  EXPECT_EQ(GameNumbers::TruncateToInt(1234.9f), 1234);
  // Cuts toward zero; rounding down would give -1235.
  EXPECT_EQ(GameNumbers::TruncateToInt(-1234.9f), -1234);
  EXPECT_EQ(GameNumbers::TruncateToInt(3e9f), kMax);
  EXPECT_EQ(GameNumbers::TruncateToInt(NAN), 0);
  // Widened before adding, so the sum itself cannot overflow.
  EXPECT_EQ(GameNumbers::Saturate(int64_t{kMax} + 1), kMax);
  EXPECT_EQ(GameNumbers::Saturate(int64_t{kMin} - 1), kMin);
  EXPECT_EQ(GameNumbers::Saturate(-7), -7);
}

TEST(GameNumbers, TwoDecimalsKeepsAtMostTwoDecimalsWithoutTrailingZeros) {
  // Halves go up here: 0.125 gives 0.13. A result that rounds to zero loses its minus sign, and
  // large values keep seven significant digits.
  const struct {
    float value;
    const char* expected;
  } cases[] = {{1.5f, "1.5"},         {1.234567f, "1.23"},  {999.999f, "1000"},   {0.125f, "0.13"},
               {100.0f, "100"},       {12.5f, "12.5"},      {0.0f, "0"},          {-1.5f, "-1.5"},
               {-0.001f, "0"},        {0.004f, "0"},        {0.005f, "0.01"},     {1234.9f / 1000, "1.23"},
               {1e-10f, "0"},         {1.1f, "1.1"},        {0.3f, "0.3"},        {123456789.0f, "123456800"},
               {2147.48365f, "2147.48"}, {99.995f, "100"},  {1.0f - 0.9f, "0.1"}, {NAN, "NaN"}};
  for (const auto& c : cases) EXPECT_EQ(GameNumbers::TwoDecimals(c.value), c.expected) << c.value;
}

}  // namespace
