#pragma once
// A weapon offer over the home screen's layers: the weapons of each kind at
// hand and the text of an attribute row.
#include <string>

#include "OfferFixture.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "engine/ui/Text.h"
#include "shell/TovUtils.h"

class WeaponOfferFixture : public OfferFixture {
 public:
  static ShopData* Primary(size_t index) { return ShopManagerPrimaryWeapon::Instance()->datas().at(index).get(); }
  static ShopData* Secondary(size_t index) { return ShopManagerSecondaryWeapon::Instance()->datas().at(index).get(); }
  static ShopData* Skill(size_t index) { return ShopManagerSkill::Instance()->datas().at(index).get(); }
  // The text of a row's "attDesc" (or of another of its texts).
  static std::string RowText(const engine::GameObject* row, const char* text = "attDesc") {
    return TovUtils::FindComponent<engine::Text>(row, text)->text();
  }
};
