/*
 * Parses field text into numbers and flags, and answers none when characters are left over. The
 * number parsers trim, drop one leading plus and then need from_chars to consume the whole rest.
 * They differ on overflow: ParseSignedInt and ParseFloat refuse it, while ParseNumber turns it
 * into an infinity or zero that a range check can still compare.
 */
#include "data/TableValue.h"

#include <charconv>
#include <cmath>

namespace {

// from_chars takes a minus but no plus; a plus followed by another sign is
// not a number.
bool StripPlus(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  // Without this test "+-5" would lose its plus and parse as -5.
  return !text.empty() && text.front() != '-' && text.front() != '+';
}

// Only a is lowered, so b must already be in lower case. Letters outside A to Z are compared as
// they are.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char c = a[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != b[i]) return false;
  }
  return true;
}

}  // namespace

std::string_view TableValue::Trim(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const size_t first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  // A character that is not blank was found above, so this search cannot fail.
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

std::optional<int32_t> TableValue::ParseSignedInt(std::string_view text) {
  text = Trim(text);
  if (!StripPlus(text) || text.empty()) return std::nullopt;
  int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<float> TableValue::ParseFloat(std::string_view text) {
  text = Trim(text);
  if (!StripPlus(text) || text.empty()) return std::nullopt;
  float value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // from_chars also accepts "inf" and "nan", which the isfinite test turns away.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::optional<double> TableValue::ParseNumber(std::string_view text) {
  text = Trim(text);
  if (!StripPlus(text) || text.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // Comes before the range check because from_chars sets end past an out-of-range number too:
  // "1e999x" is refused here and does not become an infinity.
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    // Past a double's range: too large or too small to tell from 0.
    const size_t exponent = text.find_first_of("eE");
    // from_chars leaves value untouched on this error, so the result is rebuilt from the text:
    // "1e-400" gives 0 and "-1e400" minus infinity.
    const bool tiny = exponent != std::string_view::npos && text.substr(exponent + 1).starts_with('-');
    const bool negative = text.front() == '-';
    if (tiny) return negative ? -0.0 : 0.0;
    return negative ? -HUGE_VAL : HUGE_VAL;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

std::optional<double> TableValue::ParseWholeNumber(std::string_view text) {
  if (const auto value = ParseInt(text)) return *value;
  const std::string_view trimmed = Trim(text);
  const std::string_view digits = trimmed.substr(trimmed.starts_with('-') || trimmed.starts_with('+') ? 1 : 0);
  // ParseNumber would also take "1.5", "1e3" and "nan", so only bare digits after one optional
  // sign may go on to it.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return ParseNumber(trimmed);
}

std::optional<bool> TableValue::ParseFlag(std::string_view text) {
  text = Trim(text);
  if (EqualsIgnoringCase(text, "true")) return true;
  if (EqualsIgnoringCase(text, "false")) return false;
  return std::nullopt;
}
