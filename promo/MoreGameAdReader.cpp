/*
 * Turns JSON values into C++ values and names the key path in every complaint. A value of the
 * wrong kind throws an Error, while a number that is only out of range is replaced and logged.
 * Text is the lenient reader, taking strings and numbers alike, and the readers of 64-bit
 * integers, decimals and enums build on it; String and Integer take one JSON kind each.
 */
#include "promo/MoreGameAdReader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace {

// An empty where gives the key alone: "" and "url" make "url", "data[2]" and "site" make
// "data[2].site".
std::string Path(std::string_view where, std::string_view key) {
  return where.empty() ? std::string(key) : std::string(where) + "." + std::string(key);
}

}  // namespace

// The sizes are compared first because std::equal reads b as far as a is long. The casts matter
// too: std::tolower is undefined for a negative char.
bool MoreGameAdReader::SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The pointer leads into object, so it holds only while object lives unchanged. A key whose value
// is null counts as present and gives a pointer.
const engine::Json* MoreGameAdReader::Member(const engine::Json& object, std::string_view key, std::string_view where) {
  if (!object.is_object())
    throw Error((where.empty() ? std::string("the ad") : std::string(where)) + " is not an object");
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const engine::Json& MoreGameAdReader::Required(const engine::Json& object, std::string_view key,
                                               std::string_view where) {
  if (const engine::Json* value = Member(object, key, where)) return *value;
  throw Error(Path(where, key) + " is missing");
}

std::string MoreGameAdReader::Text(const engine::Json& value, std::string_view where) {
  if (value.is_string()) return value.get<std::string>();
  // Tested before the signed case, because an unsigned number is also an integer to
  // is_number_integer, and one above the int64_t maximum would come out negative there.
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_float()) return value.dump();
  throw Error(std::string(where) + " is not a text or a number");
}

std::string MoreGameAdReader::String(const engine::Json& value, std::string_view where) {
  if (!value.is_string()) throw Error(std::string(where) + " is not a string");
  return value.get<std::string>();
}

// The value arrives as a double, so a number too large for T can still be compared with the range
// before it is narrowed.
template <typename T>
T MoreGameAdReader::Held(double value, std::string_view where, const engine::ValueRange<T>& range) {
  const auto held = range.Hold(value);
  if (!held.problem.empty()) engine::Log::Warning("promotion {}: {} {}", where, value, held.problem);
  return held.value;
}

int MoreGameAdReader::Integer(const engine::Json& value, std::string_view where, const engine::ValueRange<int>& range) {
  if (value.is_number_unsigned()) return Held(static_cast<double>(value.get<uint64_t>()), where, range);
  if (value.is_number_integer()) return Held(static_cast<double>(value.get<int64_t>()), where, range);
  throw Error(std::string(where) + " is not an integer");
}

int64_t MoreGameAdReader::Int64FromText(const engine::Json& value, std::string_view where) {
  const std::string text = Text(value, where);
  int64_t out = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12a", " 12" and "3.0" are refused, and an overflow shows in
  // ec.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty())
    throw Error(std::string(where) + " is not a 64-bit integer");
  return out;
}

double MoreGameAdReader::DecimalFromText(const engine::Json& value, std::string_view where,
                                         const engine::ValueRange<double>& range) {
  const std::string text = Text(value, where);
  char* end = nullptr;
  const double out = std::strtod(text.c_str(), &end);
  // strtod reads "inf" and "nan", and turns "1e999" into infinity; isfinite refuses all three.
  // Comparing end with the full size also catches a zero byte inside the text.
  if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(out))
    throw Error(std::string(where) + " is not a decimal number");
  return Held(out, where, range);
}
