#pragma once
// Names of an enumeration's values, for fields written by name in templates.
// Register next to the enumeration, in its namespace (found by argument-
// dependent lookup, so no static registration is involved):
//
//   enum class LevelType { normal, bonus };
//   ENGINE_REGISTER_ENUM(LevelType, {{"normal", LevelType::normal}, {"bonus", LevelType::bonus}})
#include <concepts>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <typename E>
class EnumTable {
 public:
  EnumTable(std::string typeName, std::initializer_list<std::pair<std::string_view, E>> entries)
      : typeName_(std::move(typeName)) {
    for (const auto& [name, value] : entries) entries_.emplace_back(std::string(name), value);
  }

  const std::string& typeName() const { return typeName_; }
  const std::vector<std::pair<std::string, E>>& entries() const { return entries_; }

  // The value of a name, or none.
  const E* Find(std::string_view name) const {
    for (const auto& entry : entries_)
      if (entry.first == name) return &entry.second;
    return nullptr;
  }
  // The first name of a value, or "" when it has none.
  std::string_view NameOf(E value) const {
    for (const auto& entry : entries_)
      if (entry.second == value) return entry.first;
    return {};
  }
  // "a, b, c", for error messages.
  std::string NameList() const {
    std::string out;
    for (const auto& entry : entries_) out += (out.empty() ? "" : ", ") + entry.first;
    return out;
  }

 private:
  std::string typeName_;
  std::vector<std::pair<std::string, E>> entries_;
};

template <typename E>
concept RegisteredEnum = std::is_enum_v<E> && requires(E* e) {
  { EngineEnumTable(e) } -> std::same_as<const EnumTable<E>&>;
};

// The registered names of E.
template <RegisteredEnum E>
const EnumTable<E>& EnumNames() {
  return EngineEnumTable(static_cast<E*>(nullptr));
}

}  // namespace engine

#define ENGINE_REGISTER_ENUM(Type, ...)                               \
  inline const ::engine::EnumTable<Type>& EngineEnumTable(Type*) {    \
    static const ::engine::EnumTable<Type> table(#Type, __VA_ARGS__); \
    return table;                                                     \
  }
