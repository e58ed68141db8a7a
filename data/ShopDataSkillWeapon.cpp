/*
 * Hands the row to the base before Init needs it.
 */
#include "data/ShopDataSkillWeapon.h"

ShopDataSkillWeapon::ShopDataSkillWeapon(RowRef<SkillTemplate> row, int32_t indexInList)
    : ShopDataGenericity(std::move(row), indexInList) {
  Init();
}
