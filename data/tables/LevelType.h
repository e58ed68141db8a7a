#pragma once
// A bonus or a normal level.
#include "data/tables/TableEnum.h"

enum class LevelType : int32_t { None = -1, bonus, normal, Quantity };

template <>
struct TableEnum<LevelType> {
  static constexpr std::array<std::string_view, 2> names{"bonus", "normal"};
};
