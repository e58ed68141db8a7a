/*
 * Turns floats into 32-bit integers, holds integers within range and writes a float as short
 * decimal text. No state is kept, so calls may come in any order. Both float conversions settle
 * NaN and out-of-range values before their cast, because C++ leaves such a cast undefined. The
 * text is rounded on its decimal digits, not on a scaled float, so multiplying by 100 adds no
 * binary error.
 */
#include "data/GameNumbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

// Two to the 31st is exact as a float, while the largest int32_t is not, so the upper limit is
// tested with >= against this.
constexpr float kTwoTo31 = 2147483648.0f;

// Adds one to a text of decimal digits.
void Increment(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  // Reached only when every digit was 9: "99" has become "00" and turns into "100".
  digits.insert(digits.begin(), '1');
}

}  // namespace

int32_t GameNumbers::RoundToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= kTwoTo31) return std::numeric_limits<int32_t>::max();
  if (value <= -kTwoTo31) return std::numeric_limits<int32_t>::min();
  const float floor = std::floor(value);
  const float fraction = value - floor;  // exact for floats of this range
  float rounded = floor;
  // Because floor goes down, negative halves work too: -2.5 has floor -3 and fraction 0.5, and -3
  // is odd, so the result is -2.
  if (fraction > 0.5f || (fraction == 0.5f && std::fmod(floor, 2.0f) != 0)) rounded += 1;
  return static_cast<int32_t>(rounded);
}

int32_t GameNumbers::TruncateToInt(float value) {
  if (std::isnan(value)) return 0;
  if (value >= kTwoTo31) return std::numeric_limits<int32_t>::max();
  if (value <= -kTwoTo31) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t GameNumbers::KeptCount(int32_t value) { return std::clamp(value, 0, kMaxCount); }

int32_t GameNumbers::Saturate(int64_t value) {
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

std::string GameNumbers::TwoDecimals(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  // Seven significant digits, d0.d1...d6 x 10^exponent.
  char buffer[32];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value), std::chars_format::scientific, 6);
  const std::string_view scientific(buffer, static_cast<size_t>(result.ptr - buffer));
  const size_t e = scientific.find('e');
  std::string digits;
  for (char c : scientific.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::stoi(std::string(scientific.substr(e + 1)));

  // The value in hundredths: the digits up to the second decimal, rounded on the next one.
  const int keep = exponent + 3;
  std::string hundredths;
  bool roundUp = false;
  if (keep <= 0) {
    hundredths = "0";
    // With keep at 0 the first digit is the thousandths: 0.005 rounds up to one hundredth. Below
    // that the value is always 0.
    roundUp = keep == 0 && digits[0] >= '5';
  } else if (static_cast<size_t>(keep) < digits.size()) {
    hundredths = digits.substr(0, static_cast<size_t>(keep));
    roundUp = digits[static_cast<size_t>(keep)] >= '5';
  } else {
    // Large values have fewer digits than places: 12345678 is taken as 1234568 and gets three
    // zeros, giving "12345680".
    hundredths = digits + std::string(static_cast<size_t>(keep) - digits.size(), '0');
  }
  if (roundUp) Increment(hundredths);
  // Padding to three digits leaves at least one before the point: "13" becomes "013", then "0.13".
  if (hundredths.size() < 3) hundredths.insert(0, 3 - hundredths.size(), '0');

  std::string whole = hundredths.substr(0, hundredths.size() - 2);
  std::string fraction = hundredths.substr(hundredths.size() - 2);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  std::string text = fraction.empty() ? whole : whole + "." + fraction;
  // A negative value that rounds to nothing, such as -0.001, shows as "0" without a sign.
  if (scientific.front() == '-' && text != "0") text.insert(0, "-");
  return text;
}
