#pragma once
// A skill weapon the player may own.
#include "data/ShopDataGenericity.h"
#include "data/tables/SkillTemplate.h"

class ShopDataSkillWeapon : public ShopDataGenericity<SkillTemplate> {
 public:
  ShopDataSkillWeapon(RowRef<SkillTemplate> row, int32_t indexInList);

  Type type() const override { return Type::SkillWeapon; }
};
