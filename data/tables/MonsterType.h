#pragma once
// Which monster behaviour a monster row builds.
#include "data/tables/TableEnum.h"

enum class MonsterType : int32_t { None = -1, bomber, mopper, slime, sniper, umbrella, Quantity };

template <>
struct TableEnum<MonsterType> {
  static constexpr std::array<std::string_view, 5> names{"bomber", "mopper", "slime", "sniper", "umbrella"};
};
