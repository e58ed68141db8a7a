#pragma once
// How an authored field of a component is read from template JSON.
// A specialisation exists for every field kind templates carry.
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

namespace engine {

class ReadContext;

template <typename T, typename Enable = void>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
  static void Read(const nlohmann::json& j, bool& out, ReadContext&) { out = j.get<bool>(); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext&) { out = j.get<T>(); }
};

template <>
struct FieldTraits<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, ReadContext&) { out = j.get<std::string>(); }
};

}  // namespace engine
