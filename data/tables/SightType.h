#pragma once
// The shape of the special skill's targeting frame.
#include "data/tables/TableEnum.h"

enum class SightType : int32_t { None = -1, rectangle, round, Quantity };

template <>
struct TableEnum<SightType> {
  static constexpr std::array<std::string_view, 2> names{"rectangle", "round"};
};
