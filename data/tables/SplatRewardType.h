/*
 * Pairs four reward kinds with their table names; a name's position must equal its enumerator's
 * value.
 */
#pragma once
// What a scene reward pays.
#include "data/tables/TableEnum.h"

enum class SplatRewardType : int32_t { None = -1, coin, energy, gem, hp, Quantity };

template <>
struct TableEnum<SplatRewardType> {
  static constexpr std::array<std::string_view, 4> names{"coin", "energy", "gem", "hp"};
};
