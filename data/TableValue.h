#pragma once
// Parsing of the scalar field kinds of the text tables. Each answers none
// for text that is not of its kind, so the caller decides what to report.
#include <cstdint>
#include <optional>
#include <string_view>

class TableValue {
 public:
  // Without the blanks (spaces, tabs, line ends) at either end.
  static std::string_view Trim(std::string_view text);
  // An optional sign and decimal digits, blanks around; 32-bit range.
  // Inline for the common case of a few plain digits, so that the answer
  // stays in registers (returned from a call, its two parts are stored
  // apart and read back as one, which stalls).
  static std::optional<int32_t> ParseInt(std::string_view text) {
    // Nine digits cannot overflow.
    if (!text.empty() && text.size() <= 9) {
      int32_t value = 0;
      size_t i = 0;
      for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + (text[i] - '0');
      if (i == text.size()) return value;
    }
    return ParseSignedInt(text);
  }
  // A decimal number with "." as the point, optional sign and exponent,
  // blanks around; finite 32-bit floats only.
  static std::optional<float> ParseFloat(std::string_view text);
  // The same text as a double, also past a float's range: an exponent past
  // a double's reads as an infinity or 0; "inf" and "nan" are taken.
  static std::optional<double> ParseNumber(std::string_view text);
  // An integer's text as ParseInt takes it (a sign and decimal digits, no
  // exponent), its value as a double, so that digits past 32 bits still
  // read as a number: one too large for a double reads as an infinity.
  static std::optional<double> ParseWholeNumber(std::string_view text);
  // "true" or "false" in any letter case, blanks around.
  static std::optional<bool> ParseFlag(std::string_view text);

 private:
  // ParseInt past its plain digits: blanks, a sign, range checks.
  static std::optional<int32_t> ParseSignedInt(std::string_view text);
};
