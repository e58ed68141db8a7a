#pragma once
// Which numeric attribute an attribute unit sets.
#include "data/tables/TableEnum.h"
#include "engine/core/ValueRange.h"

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

// The sound values of each attribute, for a slot's base and for the value its
// modifiers make of it: an attack always harms, a rate is a rate (1/rate is a
// wait), a radius stays a query of a few metres, energy and gold never take
// away, and a discount never raises a price.
constexpr engine::ValueRange<float> AttributeRange(AttributeType type) {
  switch (type) {
    case AttributeType::atk:
      return {1, 100000, 10};
    case AttributeType::atk_distance:
      return {1, 100, 10};
    case AttributeType::atk_hz:
      return {0.1f, 60, 1};
    case AttributeType::damage_range:
      return {0, 20, 1};
    case AttributeType::duration:
      return {0.5f, 60, 5};
    case AttributeType::energy_get:
    case AttributeType::energy_recover:
      return {0, 100, 5};
    case AttributeType::game_gold_factor:
      return {0, 100, 1};
    case AttributeType::hp:
      return {1, 10000, 100};
    case AttributeType::upgrade_discount:
      return {0, 1, 1};
    case AttributeType::None:
    case AttributeType::Quantity:
      break;
  }
  // A type no row names: any finite value.
  return {-3.4e38f, 3.4e38f, 0};
}
