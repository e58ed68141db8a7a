/*
 * Ties the shared record to the primary weapon table and supplies the property row, for which the
 * base answers none.
 */
#pragma once
// A primary weapon the player may own.
#include "data/ShopDataGenericity.h"
#include "data/tables/PrimaryWeaponTemplate.h"

class ShopDataPrimaryWeapon : public ShopDataGenericity<PrimaryWeaponTemplate> {
 public:
  ShopDataPrimaryWeapon(RowRef<PrimaryWeaponTemplate> row, int32_t indexInList);

  Type type() const override { return Type::PrimaryWeapon; }
  RowRef<WeaponPropertyTemplate> property() const override { return template_()->weaponProperty; }
};
