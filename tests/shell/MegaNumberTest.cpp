/*
 * Checks numbers held as a 64-bit value and a 16-bit step, where the quantity is value / 10^9
 * times 1000^step, so 1500000000_0 is 1.5 and 1500000000_1 is 1500. M builds operands through the
 * constructor, which caps the mantissa, while Parsed takes both parts from text as they stand and
 * so reaches larger values. Construction and parsing leave a number unnormalised; arithmetic
 * brings its result to a value from 10^9 to 10^12 - 1, or to zero at step 0.
 */
#include "shell/MegaNumber.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <unordered_set>

namespace {

MegaNumber M(float mantissa, std::uint16_t step) { return MegaNumber(mantissa, step); }
MegaNumber Parsed(const char* text) { return MegaNumber::Parse(text).value(); }

// One below 10^12, where a value carries into the next step; the constructor's own cap lies lower,
// at 999'999'023'437.
constexpr std::uint64_t kLargestValue = 999'999'999'999ULL;
constexpr std::uint16_t kLargestStep = 65535;

TEST(MegaNumber, ConstructionKeepsTheMantissaWithoutItsSignAndCapsIt) {
  const MegaNumber a = M(1.5f, 0);
  EXPECT_EQ(a.value, 1'500'000'000ULL);
  EXPECT_EQ(a.ToString(), "1500000000_0");

  const MegaNumber capped = M(999.9995f, 2);
  // 999.999f is stored as 999.9990234375, so the product ends in .5 and the fraction is dropped.
  EXPECT_EQ(capped.value, 999'999'023'437ULL);  // 999.999f exactly, times 10^9
  EXPECT_EQ(capped.step, 2);
  EXPECT_FLOAT_EQ(capped.floatValue(), 999.999f);

  EXPECT_EQ(M(-2.0f, 1), M(2.0f, 1));
  EXPECT_EQ(M(std::numeric_limits<float>::infinity(), 0).value, capped.value);
  EXPECT_EQ(M(std::nanf(""), 3).value, 0u);
  // Not normalised: a mantissa below 1 stays as given.
  EXPECT_EQ(M(0.5f, 1).value, 500'000'000ULL);
  // floatValue cuts to thousandths: rounding would give 12.346 here.
  EXPECT_FLOAT_EQ(M(12.3456f, 4).floatValue(), 12.345f);
  // Whole mantissas are exact.
  EXPECT_EQ(M(500.0f, 0).value, 500'000'000'000ULL);
  EXPECT_FLOAT_EQ(M(500.0f, 0).floatValue(), 500.0f);
}

TEST(MegaNumber, TextRoundTripsAndMalformedTextIsRejected) {
  for (const MegaNumber n : {M(1.5f, 0), M(999.0f, 65535), MegaNumber::zero()}) {
    EXPECT_EQ(MegaNumber::Parse(n.ToString()), n);
  }
  // Both parts at their type's maximum are accepted, though the value is far above 10^12; one more
  // is refused below.
  EXPECT_EQ(Parsed("18446744073709551615_65535").value, std::numeric_limits<std::uint64_t>::max());
  for (const char* bad : {"", "_", "12", "12_", "_3", "1_2_3", "-1_0", "+1_0", " 1_0", "1_0 ", "1_-1", "1_70000",
                          "18446744073709551616_0", "1.5_0", "abc_1"}) {
    EXPECT_FALSE(MegaNumber::Parse(bad).has_value()) << bad;
    EXPECT_EQ(MegaNumber(bad), MegaNumber::zero()) << bad;
  }
}

TEST(MegaNumber, ComparesByStepThenValueAndHashesAsAValue) {
  // 1 at step 2 is 1000 at step 1, just above 999, so comparing steps first agrees with the
  // quantity for normalised numbers.
  EXPECT_GT(M(1.0f, 2), M(999.0f, 1));
  EXPECT_LT(M(2.0f, 1), M(3.0f, 1));
  EXPECT_LE(M(3.0f, 1), M(3.0f, 1));
  EXPECT_NE(M(3.0f, 1), M(3.0f, 2));
  std::unordered_set<MegaNumber> set{M(3.0f, 1), M(3.0f, 1), M(3.0f, 2)};
  EXPECT_EQ(set.size(), 2u);
}

// One table row. In the names a@b stands for mantissa a at step b; value and step are the raw
// parts expected in result.
struct ArithmeticCase {
  const char* name;
  MegaNumber result;
  std::uint64_t value;
  std::uint16_t step;
};

TEST(MegaNumber, ArithmeticNormalisesItsResults) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // A carry divides by 1000 and adds a step: 500@0 + 600@0 gives 1'100'000'000'000, stored as
  // 1'100'000'000 at step 1. A borrow does the reverse, so 5_4 climbs through 5'000_3 and
  // 5'000'000_2 to 5'000'000'000_1, while 5_2 runs out of steps below 10^9 and becomes zero. At
  // the top, 10^300 is 100 steps and 65500 + 100 passes 65535, so the result is held at the
  // largest number.
  const ArithmeticCase cases[] = {
      {"1@1 + 500@0", M(1, 1) + M(500, 0), 1'500'000'000, 1},
      {"500@0 + 1@1", M(500, 0) + M(1, 1), 1'500'000'000, 1},
      {"carry into the next step", M(500, 0) + M(600, 0), 1'100'000'000, 1},
      {"6 steps smaller adds its share", M(1, 6) + Parsed("5000000000000000000_0"), 1'000'000'005, 6},
      {"7 steps smaller adds nothing", M(1, 7) + M(999, 0), 1'000'000'000, 7},
      {"2@1 - 3@1", M(2, 1) - M(3, 1), 0, 0},
      {"equal difference", M(3, 1) - M(3, 1), 0, 0},
      {"3@1 - 2@1", M(3, 1) - M(2, 1), 1'000'000'000, 1},
      {"borrow from the step", M(1, 1) - M(1, 0), 999'000'000'000, 0},
      {"7 steps smaller takes nothing", M(1, 8) - M(5, 0), 1'000'000'000, 8},
      {"1@0 * 2500", M(1, 0) * 2500.0f, 2'500'000'000, 1},
      {"2500 * 1@0", 2500.0f * M(1, 0), 2'500'000'000, 1},
      {"1@0 * 1e9", M(1, 0).multiply(1e9), 1'000'000'000, 3},
      {"2@0 * 0.5", M(2, 0) * 0.5f, 1'000'000'000, 0},
      {"1@0 * 0.5 drops below one", M(1, 0) * 0.5f, 0, 0},
      {"1@1 * 0.5", M(1, 1) * 0.5f, 500'000'000'000, 0},
      {"1@0 / 2 drops below one", M(1, 0) / 2.0f, 0, 0},
      {"5@1 / 2", M(5, 1) / 2.0f, 2'500'000'000, 1},
      {"1@1 / 2", M(1, 1) / 2.0f, 500'000'000'000, 0},
      // Factors and divisors outside the number's range.
      {"negative factor", M(5, 1) * -2.0f, 0, 0},
      {"zero factor", M(5, 1) * 0.0f, 0, 0},
      {"NaN factor", M(5, 1).multiply(nan), 0, 0},
      {"infinite factor", M(5, 1).multiply(inf), kLargestValue, kLargestStep},
      {"zero divisor", M(5, 1) / 0.0f, 0, 0},
      {"negative divisor", M(5, 1) / -1.0f, 0, 0},
      {"NaN divisor", M(5, 1).divide(nan), 0, 0},
      {"infinite divisor", M(5, 1).divide(inf), 0, 0},
      {"tiny divisor carries into steps", M(1, 0).divide(1e-12), 1'000'000'000, 4},
      {"zero times infinity", MegaNumber::zero().multiply(inf), 0, 0},
      // The top of the range saturates instead of wrapping.
      {"largest + largest", M(999.999f, kLargestStep).multiply(inf) + M(999.999f, kLargestStep).multiply(inf),
       kLargestValue, kLargestStep},
      {"top step * 2", M(999, kLargestStep) * 2.0f, kLargestValue, kLargestStep},
      {"huge factor at a high step", M(1, 65500).multiply(1e300), kLargestValue, kLargestStep},
      // Parsed numbers need not be normalised; arithmetic normalises them.
      {"value of 10^18 and more", Parsed("18446744073709551615_0") + MegaNumber::zero(), 18'446'744'073, 3},
      {"sum past 2^64", Parsed("18446744073709551615_0") + Parsed("18446744073709551615_0"), 18'446'744'073, 3},
      {"small value borrows steps", Parsed("5_4") + MegaNumber::zero(), 5'000'000'000, 1},
      {"small value without steps to borrow", Parsed("5_2") + MegaNumber::zero(), 0, 0},
      {"taking more than there is", Parsed("1000000000_1") - Parsed("5000000000000_0"), 0, 0},
  };
  for (const ArithmeticCase& c : cases) {
    EXPECT_EQ(c.result.value, c.value) << c.name;
    EXPECT_EQ(c.result.step, c.step) << c.name;
  }
}

}  // namespace
