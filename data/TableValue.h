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
  static std::optional<int32_t> ParseInt(std::string_view text);
  // A decimal number with "." as the point, optional sign and exponent,
  // blanks around; finite 32-bit floats only.
  static std::optional<float> ParseFloat(std::string_view text);
  // "true" or "false" in any letter case, blanks around.
  static std::optional<bool> ParseFlag(std::string_view text);
};
