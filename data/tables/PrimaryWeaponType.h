/*
 * Ties each firing type to its spelling in the tables.
 */
#pragma once
// How a primary weapon aims and fires.
#include "data/tables/TableEnum.h"

enum class PrimaryWeaponType : int32_t { None = -1, bubbles, gatlin, rifle, scatter, two_gun, water_gun, Quantity };

template <>
struct TableEnum<PrimaryWeaponType> {
  // Order follows the enumerators: scatter is 3 and names[3], and Quantity equals the array size,
  // 6.
  static constexpr std::array<std::string_view, 6> names{"bubbles", "gatlin", "rifle",
                                                          "scatter", "two_gun", "water_gun"};
};
