#pragma once
// Which numeric attribute an attribute unit sets.
#include "data/tables/TableEnum.h"

enum class AttributeType : int32_t {
  None = -1,
  atk,
  atk_distance,
  atk_hz,
  damage_range,
  duration,
  energy_get,
  energy_recover,
  game_gold_factor,
  hp,
  upgrade_discount,
  Quantity
};

template <>
struct TableEnum<AttributeType> {
  static constexpr std::array<std::string_view, 10> names{
      "atk",          "atk_distance",   "atk_hz",           "damage_range", "duration",
      "energy_get",   "energy_recover", "game_gold_factor", "hp",           "upgrade_discount"};
};
