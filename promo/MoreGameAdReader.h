#pragma once
// The reading rules of the promotion service's ad objects. "Text" is a
// value's text form (a string's characters, a number's digits); a string
// must be a JSON string, an integer a JSON integer; an enum is one of its
// names in any letter case, or its number. Every failure throws an Error
// that names the key, never the value (it is the service's text).
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/EnumTable.h"
#include "engine/core/Json.h"
#include "engine/core/ValueRange.h"

class MoreGameAdReader {
 public:
  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The member, or none when the key is absent. Throws when `object` is no object.
  static const engine::Json* Member(const engine::Json& object, std::string_view key, std::string_view where);
  static const engine::Json& Required(const engine::Json& object, std::string_view key, std::string_view where);

  static std::string Text(const engine::Json& value, std::string_view where);
  static std::string String(const engine::Json& value, std::string_view where);
  // Numbers are held to their sense: one outside `range` takes its nearest
  // bound (or its fallback), with a warning that names the key and the number.
  static int Integer(const engine::Json& value, std::string_view where, const engine::ValueRange<int>& range);
  static int64_t Int64FromText(const engine::Json& value, std::string_view where);
  static double DecimalFromText(const engine::Json& value, std::string_view where,
                                const engine::ValueRange<double>& range);

  template <engine::RegisteredEnum E>
  static E Enum(const engine::Json& value, std::string_view where) {
    const std::string text = Text(value, where);
    for (const auto& [name, entry] : engine::EnumNames<E>().entries())
      if (SameNoCase(name, text) || text == std::to_string(static_cast<int>(entry))) return entry;
    throw Error(std::string(where) + " names no " + engine::EnumNames<E>().typeName());
  }

 private:
  static bool SameNoCase(std::string_view a, std::string_view b);
  template <typename T>
  static T Held(double value, std::string_view where, const engine::ValueRange<T>& range);
};
