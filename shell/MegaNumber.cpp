#include "shell/MegaNumber.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace {

constexpr std::uint64_t kScale = MegaNumber::pow1000[MegaNumber::precision];
constexpr int kMaxStep = std::numeric_limits<std::uint16_t>::max();
// 2^64: the first double that no longer fits in value.
constexpr double kValueLimit = 18446744073709551616.0;

// Truncates a non-negative finite double, saturating at the top of the range.
std::uint64_t TruncateToValue(double x) {
  if (!(x > 0.0)) return 0;
  if (x >= kValueLimit) return std::numeric_limits<std::uint64_t>::max();
  return static_cast<std::uint64_t>(x);
}

template <typename T>
bool ParseDigits(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

MegaNumber::MegaNumber(float v, std::uint16_t stepValue) : step(stepValue) {
  if (std::isnan(v)) return;
  const float mantissa = std::fmin(std::fabs(v), 999.999f);
  // In double the product of a float and 10^9 is exact; in float 500 would
  // come out as 499.999.
  value = static_cast<std::uint64_t>(static_cast<double>(mantissa) * static_cast<double>(kScale));
}

MegaNumber::MegaNumber(std::string_view s) : MegaNumber(Parse(s).value_or(zero())) {}

std::optional<MegaNumber> MegaNumber::Parse(std::string_view s) {
  const std::size_t split = s.find('_');
  if (split == std::string_view::npos) return std::nullopt;
  MegaNumber n;
  if (!ParseDigits(s.substr(0, split), n.value) || !ParseDigits(s.substr(split + 1), n.step)) {
    return std::nullopt;
  }
  return n;
}

std::string MegaNumber::ToString() const { return fmt::format("{}_{}", value, step); }

float MegaNumber::floatValue() const {
  return static_cast<float>(value / kScale) + static_cast<float>((value % kScale) / pow1000[2]) / 1000.0f;
}

std::strong_ordering MegaNumber::operator<=>(const MegaNumber& other) const {
  if (const auto byStep = step <=> other.step; byStep != 0) return byStep;
  return value <=> other.value;
}

MegaNumber MegaNumber::Add(const MegaNumber& other) const {
  const MegaNumber& big = *this < other ? other : *this;
  const MegaNumber& small = *this < other ? *this : other;
  const unsigned d = big.step - small.step;
  const std::uint64_t addend = d < pow1000.size() ? small.value / pow1000[d] : 0;
  MegaNumber r = big;
  r.value = addend > std::numeric_limits<std::uint64_t>::max() - big.value ? std::numeric_limits<std::uint64_t>::max()
                                                                           : big.value + addend;
  r.Fixed();
  return r;
}

MegaNumber MegaNumber::subtract(const MegaNumber& other) const {
  MegaNumber r = *this;
  if (other < *this) {
    const unsigned d = step - other.step;
    if (d >= pow1000.size()) return *this;
    const std::uint64_t taken = other.value / pow1000[d];
    // Only a number that was never normalised can take more than there is.
    r.value = taken > value ? 0 : value - taken;
  } else {
    r.value = 0;
  }
  r.Fixed();
  return r;
}

MegaNumber MegaNumber::multiply(double v) const {
  if (!(v > 0.0) || value == 0) return zero();
  if (std::isinf(v)) return Largest();
  // The factor is reduced to at most 1000 by moving whole steps up; a finite
  // double takes at most about a hundred rounds.
  int steps = step;
  while (v > 1000.0) {
    ++steps;
    v /= 1000.0;
  }
  if (steps > kMaxStep) return Largest();
  MegaNumber r;
  r.step = static_cast<std::uint16_t>(steps);
  r.value = TruncateToValue(v * static_cast<double>(value));
  r.Fixed();
  return r;
}

MegaNumber MegaNumber::divide(double v) const {
  if (!(v > 0.0)) return zero();
  const double quotient = static_cast<double>(value) / v;
  // A divisor so small that the quotient leaves value's range carries into
  // steps instead of saturating value.
  if (quotient >= kValueLimit) return multiply(1.0 / v);
  MegaNumber r = *this;
  r.value = TruncateToValue(quotient);
  r.Fixed();
  return r;
}

MegaNumber MegaNumber::Largest() {
  MegaNumber n;
  n.value = pow1000[precision + 1] - 1;
  n.step = kMaxStep;
  return n;
}

void MegaNumber::Fixed() {
  if (value == 0) {
    step = 0;
    return;
  }
  int i = static_cast<int>(pow1000.size()) - 1;
  while (value < pow1000[i]) --i;
  if (i > precision) {
    // Values of 10^18 and more are scaled down like any other.
    const int up = i - precision;
    if (step + up > kMaxStep) {
      *this = Largest();
      return;
    }
    step = static_cast<std::uint16_t>(step + up);
    value /= pow1000[up];
  } else if (i < precision) {
    // Mantissas below 1 at step 0 are dropped: the smallest non-zero number is 1.
    const int down = precision - i;
    if (step < down) {
      *this = zero();
      return;
    }
    step = static_cast<std::uint16_t>(step - down);
    value *= pow1000[down];
  }
}
