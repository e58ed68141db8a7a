#pragma once
// The panels' fixture over tables whose weapon, property and quality
// sprites are ones the atlas holds, so icons and their native sizes show;
// with the weapons of each kind and a global talent unit at hand.
#include <memory>
#include <string>

#include "data/AttributeNotifier.h"
#include "data/ConfigManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"
#include "engine/core/GameObject.h"
#include "tests/panels/PanelFixture.h"

class ShopFixture : public PanelFixture {
 protected:
  void EditTables() override {
    Rename<PrimaryWeaponTemplate>({{"weapon_icon_water_gun", "talent_icon_1"}, {"weapon_icon_gatlin", "talent_icon_2"}});
    Rename<SkillTemplate>({{"skill_icon_bombing", "talent_icon_5"}});
    Rename<WeaponPropertyTemplate>({{"property_rapid", "talent_icon_3"}, {"property_area", "talent_icon_4"}});
    Rename<QualityTemplate>({{"shop_quality_bg1", "Bottomframe2_grey"}});
  }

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

 private:
  template <typename T>
  static void Rename(std::initializer_list<std::pair<std::string, std::string>> names) {
    std::string text = ConfigManager::GetConfigText(std::string(T::kTableName));
    for (const auto& [from, to] : names) text.replace(text.find(from), from.size(), to);
    T::SetSerializeCsv(text);
  }
};
