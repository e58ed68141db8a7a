#pragma once
// Whether a level may offer a weapon recommendation before it is played.
#include "data/tables/TableEnum.h"

enum class RecommendType : int32_t { None = -1, buy, none, Quantity };

template <>
struct TableEnum<RecommendType> {
  static constexpr std::array<std::string_view, 2> names{"buy", "none"};
};
