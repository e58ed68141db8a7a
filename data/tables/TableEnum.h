#pragma once
// The enumerations the tables name by value name. Each one has None = -1
// (what a field naming no value gives), its values from 0, and a last
// counter Quantity; it specialises TableEnum with its value names in order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

template <typename E>
struct TableEnum;  // static constexpr std::array<std::string_view, N> names;

template <typename E>
concept TableEnumeration = std::is_enum_v<E> && requires { TableEnum<E>::names; };

// The value's name as the tables write it; "None", "Quantity", or the
// number for a value outside the enumeration.
template <TableEnumeration E>
std::string EnumName(E value) {
  static_assert(TableEnum<E>::names.size() == static_cast<size_t>(E::Quantity));
  const auto index = static_cast<int32_t>(value);
  if (index == -1) return "None";
  if (index == static_cast<int32_t>(E::Quantity)) return "Quantity";
  if (index < 0 || index > static_cast<int32_t>(E::Quantity)) return std::to_string(index);
  return std::string(TableEnum<E>::names[static_cast<size_t>(index)]);
}

// The value of that exact name (letter case counts), None and Quantity
// included; none for another text.
template <TableEnumeration E>
std::optional<E> EnumByName(std::string_view name) {
  if (name == "None") return E::None;
  if (name == "Quantity") return E::Quantity;
  const auto& names = TableEnum<E>::names;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
