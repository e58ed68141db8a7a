#pragma once
// How an attribute modifier combines with the running value.
#include "data/tables/TableEnum.h"

enum class AlgorithmType : int32_t { None = -1, multiply, plus, Quantity };

template <>
struct TableEnum<AlgorithmType> {
  static constexpr std::array<std::string_view, 2> names{"multiply", "plus"};
};
