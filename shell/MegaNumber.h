#pragma once
// A non-negative number too large for plain integers, as idle and upgrade games
// need them: a mantissa in [1, 1000) with nine fixed decimals, scaled by
// 1000^step. Every arithmetic result is normalised; results never go below zero
// and saturate at the largest number (999.999999999 × 1000^65535) instead of
// wrapping.
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class MegaNumber {
 public:
  static constexpr std::array<std::uint64_t, 7> pow1000 = {
      1ULL, 1'000ULL, 1'000'000ULL, 1'000'000'000ULL, 1'000'000'000'000ULL, 1'000'000'000'000'000ULL,
      1'000'000'000'000'000'000ULL};
  // The index of 10^9 in pow1000: the scale of value.
  static constexpr int precision = 3;

  constexpr MegaNumber() = default;
  // The sign is dropped and the mantissa capped at 999.999; NaN gives zero.
  // value is the mantissa × 10^9 truncated. Not normalised.
  MegaNumber(float v, std::uint16_t step);
  // Text as written by ToString; text that does not parse gives zero.
  explicit MegaNumber(std::string_view s);

  // "value_step" in plain decimal digits; none for anything else (signs,
  // spaces, a missing or second "_", out-of-range fields). Not normalised.
  static std::optional<MegaNumber> Parse(std::string_view s);
  std::string ToString() const;

  static constexpr MegaNumber zero() { return MegaNumber(); }
  std::uint16_t currentStep() const { return step; }
  // The mantissa with three decimals, without the step.
  float floatValue() const;

  // By step first, then by value.
  std::strong_ordering operator<=>(const MegaNumber& other) const;
  bool operator==(const MegaNumber& other) const = default;

  MegaNumber Add(const MegaNumber& other) const;
  // Zero when other is not less than this.
  MegaNumber subtract(const MegaNumber& other) const;
  // Negative, zero and NaN factors give zero; +infinity gives the largest number.
  MegaNumber multiply(double v) const;
  // Zero, negative and NaN divisors give zero.
  MegaNumber divide(double v) const;

  friend MegaNumber operator+(const MegaNumber& a, const MegaNumber& b) { return a.Add(b); }
  friend MegaNumber operator-(const MegaNumber& a, const MegaNumber& b) { return a.subtract(b); }
  friend MegaNumber operator*(const MegaNumber& a, float v) { return a.multiply(v); }
  friend MegaNumber operator*(float v, const MegaNumber& a) { return a.multiply(v); }
  friend MegaNumber operator/(const MegaNumber& a, float v) { return a.divide(v); }

  // The mantissa × 10^9; in [10^9, 10^12) once normalised.
  std::uint64_t value = 0;
  // The exponent in steps of 1000.
  std::uint16_t step = 0;

 private:
  static MegaNumber Largest();
  // Normalisation, run after every arithmetic operation.
  void Fixed();
};

template <>
struct std::hash<MegaNumber> {
  std::size_t operator()(const MegaNumber& n) const noexcept {
    return std::hash<std::uint64_t>{}(n.value) ^ (std::hash<std::uint16_t>{}(n.step) * 0x9e3779b97f4a7c15ULL);
  }
};
