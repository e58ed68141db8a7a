#pragma once
// Where the special skill's missiles start and how they fly.
#include "data/tables/TableEnum.h"

enum class SkillType : int32_t { None = -1, bombing, falling, trace, Quantity };

template <>
struct TableEnum<SkillType> {
  static constexpr std::array<std::string_view, 3> names{"bombing", "falling", "trace"};
};
