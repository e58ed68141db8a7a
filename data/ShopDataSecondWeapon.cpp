/*
 * Init runs last, when the row and type() can answer.
 */
#include "data/ShopDataSecondWeapon.h"

ShopDataSecondWeapon::ShopDataSecondWeapon(RowRef<SecondaryWeaponTemplate> row, int32_t indexInList)
    : ShopDataGenericity(std::move(row), indexInList) {
  Init();
}
