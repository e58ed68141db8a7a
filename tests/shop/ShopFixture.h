#pragma once
// The panels' fixture with the weapons of each kind and a global talent unit
// at hand.
#include <memory>

#include "data/AttributeNotifier.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "engine/core/GameObject.h"
#include "tests/panels/PanelFixture.h"

class ShopFixture : public PanelFixture {
 protected:
  static ShopData& Primary(size_t index) { return *ShopManagerPrimaryWeapon::Instance()->datas().at(index); }
  static ShopData& Secondary(size_t index) { return *ShopManagerSecondaryWeapon::Instance()->datas().at(index); }
  static ShopData& Skill(size_t index) { return *ShopManagerSkill::Instance()->datas().at(index); }
  static void LevelUpTo(ShopData& weapon, int level) {
    while (weapon.level() < level) weapon.Upgrade("test");
  }
  // A talent's unit, applied to every weapon set: "503" adds to attack.
  static AttributeUnitPtr Talent(const char* unitKey, float value) {
    auto unit = std::make_shared<AttributeUnit>(AttributeUnitTemplate::Tem(unitKey), value);
    AttributeNotifier::instance().AddAttributeUnit(unit);
    return unit;
  }
  static bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }
};
