/*
 * Gives ShopManager the types and answers it needs to run the skill weapons.
 */
#pragma once
// The skill weapons: the selection may stay empty.
#include "data/ShopDataSkillWeapon.h"
#include "data/ShopManager.h"

class ShopManagerSkill : public ShopManager<SkillTemplate, ShopDataSkillWeapon, ShopManagerSkill> {
 public:
  bool canSelectedNull() const override { return true; }
  // The selection is saved under this text, so changing it would lose the choice players have
  // stored.
  std::string selectedPlayerPrefsKey() const override { return "selected_skillweapon_key"; }
  const std::vector<RowRef<SkillTemplate>>& shopTemplates() const override;
  std::unique_ptr<ShopDataSkillWeapon> CreateShopdata(const RowRef<SkillTemplate>& row, int32_t index) const override;

 private:
  static const bool kResetRegistered;
};
