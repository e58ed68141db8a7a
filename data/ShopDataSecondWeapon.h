#pragma once
// A secondary weapon the player may own.
#include "data/ShopDataGenericity.h"
#include "data/tables/SecondaryWeaponTemplate.h"

class ShopDataSecondWeapon : public ShopDataGenericity<SecondaryWeaponTemplate> {
 public:
  ShopDataSecondWeapon(RowRef<SecondaryWeaponTemplate> row, int32_t indexInList);

  Type type() const override { return Type::SecondaryWeapon; }
};
