/*
 * Gives ShopManager the row type, record type and answers it needs to run the secondary weapons.
 */
#pragma once
// The secondary weapons: the selection may stay empty.
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopManager.h"

class ShopManagerSecondaryWeapon : public ShopManager<SecondaryWeaponTemplate, ShopDataSecondWeapon, ShopManagerSecondaryWeapon> {
 public:
  // When the stored key matches no record, Build therefore leaves the selection empty instead of
  // taking the first weapon.
  bool canSelectedNull() const override { return true; }
  std::string selectedPlayerPrefsKey() const override { return "selected_secondaryweapon_key"; }
  const std::vector<RowRef<SecondaryWeaponTemplate>>& shopTemplates() const override;
  std::unique_ptr<ShopDataSecondWeapon> CreateShopdata(const RowRef<SecondaryWeaponTemplate>& row, int32_t index) const override;

 private:
  static const bool kResetRegistered;
};
