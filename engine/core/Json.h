#pragma once
// JSON through nlohmann::json. A number keeps the kind it was written with:
// "5" parses as an integer (is_number_integer), "5.0" and "5e0" as a float
// (is_number_float), and each dumps back in its own kind.
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

// The parsed value, or nothing for text that is not one complete JSON value.
// Never throws; "//" and "/* */" comments are skipped unless refused.
inline std::optional<Json> ParseJson(std::string_view text, bool allowComments = true) {
  try {
    Json value = Json::parse(text, nullptr, false, allowComments);
    if (value.is_discarded()) return std::nullopt;
    return value;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

// The number as a float, or nothing when it is no number or lies past a
// float's range (where the conversion itself would be undefined).
inline std::optional<float> FiniteFloat(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  if (!(std::abs(number) <= std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(number);
}

}  // namespace engine
