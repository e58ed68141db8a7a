/*
 * Stores the row first, then lets Init read through it.
 */
#include "data/ShopDataPrimaryWeapon.h"

ShopDataPrimaryWeapon::ShopDataPrimaryWeapon(RowRef<PrimaryWeaponTemplate> row, int32_t indexInList)
    : ShopDataGenericity(std::move(row), indexInList) {
  Init();
}
