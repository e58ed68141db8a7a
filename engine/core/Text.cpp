#include "engine/core/Text.h"

#include "engine/core/Log.h"

#include <algorithm>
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

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `at`, saturating far past any bound.
unsigned long long ReadNumber(std::string_view text, size_t& at) {
  constexpr unsigned long long kSaturated = 1ull << 62;
  unsigned long long value = 0;
  for (; at < text.size() && IsDigit(text[at]); ++at)
    value = value < kSaturated ? value * 10 + static_cast<unsigned>(text[at] - '0') : value;
  return value;
}

// A width or a precision at `at`: digits, or a field of its own naming the
// argument that holds it ("{1}", or "{}" for the next).
unsigned long long ReadFieldSize(std::string_view text, size_t& at, size_t& nextArg,
                                 std::span<const unsigned long long> argSizes) {
  if (at < text.size() && IsDigit(text[at])) return ReadNumber(text, at);
  if (at >= text.size() || text[at] != '{') return 0;
  ++at;
  const size_t id = at < text.size() && IsDigit(text[at]) ? static_cast<size_t>(ReadNumber(text, at)) : nextArg++;
  if (at < text.size() && text[at] == '}') ++at;
  return id < argSizes.size() ? argSizes[id] : 0;
}

// The bytes of the UTF-8 character that starts with `lead`.
size_t CharacterBytes(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

bool IsAlign(char c) { return c == '<' || c == '>' || c == '^'; }

}  // namespace

// Walks each replacement field as fmt's standard spec reads it:
// [[fill]align][sign][#][0][width][.precision]... A field this walk does not
// understand is left to fmt, which refuses it.
unsigned long long WidestField(std::string_view pattern, std::span<const unsigned long long> argSizes) {
  unsigned long long widest = 0;
  size_t nextArg = 0;
  for (size_t at = 0; at < pattern.size(); ++at) {
    if (pattern[at] != '{') continue;
    if (at + 1 < pattern.size() && pattern[at + 1] == '{') {
      ++at;
      continue;
    }
    ++at;
    if (at < pattern.size() && (pattern[at] == ':' || pattern[at] == '}')) ++nextArg;
    while (at < pattern.size() && pattern[at] != ':' && pattern[at] != '}') ++at;
    if (at >= pattern.size() || pattern[at] != ':') continue;
    ++at;
    if (at >= pattern.size() || pattern[at] == '}') continue;
    const size_t fill = CharacterBytes(static_cast<unsigned char>(pattern[at]));
    if (at + fill < pattern.size() && IsAlign(pattern[at + fill]))
      at += fill + 1;
    else if (IsAlign(pattern[at]))
      ++at;
    if (at < pattern.size() && (pattern[at] == '+' || pattern[at] == '-' || pattern[at] == ' ')) ++at;
    if (at < pattern.size() && pattern[at] == '#') ++at;
    if (at < pattern.size() && pattern[at] == '0') ++at;
    widest = std::max(widest, ReadFieldSize(pattern, at, nextArg, argSizes));
    if (at < pattern.size() && pattern[at] == '.') {
      ++at;
      widest = std::max(widest, ReadFieldSize(pattern, at, nextArg, argSizes));
    }
    --at;  // the loop's step reads on from here
  }
  return widest;
}

void WarnBadPattern(std::string_view pattern, std::string_view reason) {
  Log::Warning("format pattern \"{}\" does not fit its arguments: {}", pattern, reason);
}

}  // namespace text_detail
}  // namespace engine
