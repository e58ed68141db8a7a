#include "engine/core/Text.h"

#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

// Lays out the shortest round-trip digits, which to_chars gives in scientific form.
template <typename T>
std::string ShortestText(T value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (char c : scientific.substr(0, e))
    if (c >= '0' && c <= '9') digits += c;
  const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

  std::string text = negative ? "-" : "";
  if (exponent < -5 || exponent >= 15) {
    text += digits.front();
    if (digits.size() > 1) text.append(".").append(digits, 1);
    text += exponent < 0 ? "E-" : "E+";
    const int magnitude = std::abs(exponent);
    if (magnitude < 10) text += '0';
    text += std::to_string(magnitude);
  } else if (exponent < 0) {
    text.append("0.").append(static_cast<std::size_t>(-exponent - 1), '0').append(digits);
  } else {
    const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= whole) {
      text.append(digits).append(whole - digits.size(), '0');
    } else {
      text.append(digits, 0, whole).append(".").append(digits, whole);
    }
  }
  return text;
}

}  // namespace

std::string ToText(float value) { return ShortestText(value); }
std::string ToText(double value) { return ShortestText(value); }
std::string ToText(bool value) { return value ? "True" : "False"; }

namespace text_detail {

void WarnBadPattern(std::string_view pattern, std::string_view reason) {
  Log::Warning("format pattern \"{}\" does not fit its arguments: {}", pattern, reason);
}

}  // namespace text_detail
}  // namespace engine
