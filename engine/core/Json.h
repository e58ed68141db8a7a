#pragma once
// JSON through nlohmann::json. A number keeps the kind it was written with:
// "5" parses as an integer (is_number_integer), "5.0" and "5e0" as a float
// (is_number_float), and each dumps back in its own kind.
#include <nlohmann/json.hpp>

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

}  // namespace engine
