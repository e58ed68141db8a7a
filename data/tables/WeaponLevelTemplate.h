#pragma once
// One level of one weapon.
#include <cstdint>
#include <string>

#include "data/Table.h"

class WeaponLevelTemplate : public Table<WeaponLevelTemplate> {
 public:
  static constexpr std::string_view kTableName = "WeaponLevelTemplate";
  static constexpr size_t kColumns = 6;

  int32_t star = 0;  // half-stars shown in the shop, 0 to 10
  int32_t level = 0;
  int32_t breakLevel = 0;  // the cap of this stage; equal to level when the next step is a break-through
  int32_t upgradeCost = 0;  // gems for a break-through, coins (before discount) for an upgrade
  std::string attributeSetValues;  // "," separated base values of the weapon's slots, in order

  void Read(TableRecord& record);
};
