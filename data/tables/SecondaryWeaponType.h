#pragma once
// Which secondary weapon behaviour a row builds.
#include "data/tables/TableEnum.h"

enum class SecondaryWeaponType : int32_t { None = -1, bomb, uav, Quantity };

template <>
struct TableEnum<SecondaryWeaponType> {
  static constexpr std::array<std::string_view, 2> names{"bomb", "uav"};
};
