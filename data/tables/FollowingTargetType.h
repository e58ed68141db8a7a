/*
 * Ties each target type to its spelling in the tables.
 */
#pragma once
// What a camera preset follows.
#include "data/tables/TableEnum.h"

enum class FollowingTargetType : int32_t { None = -1, follower, player, Quantity };

template <>
struct TableEnum<FollowingTargetType> {
  // Position is the enumerator's value: names[1] is player.
  static constexpr std::array<std::string_view, 2> names{"follower", "player"};
};
