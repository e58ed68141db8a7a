#pragma once
// The primary weapons: one is always selected, the first of the list to start with.
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopManager.h"

class ShopManagerPrimaryWeapon : public ShopManager<PrimaryWeaponTemplate, ShopDataPrimaryWeapon, ShopManagerPrimaryWeapon> {
 public:
  bool canSelectedNull() const override { return false; }
  std::string selectedPlayerPrefsKey() const override { return "selected_primaryweapon_key"; }
  const std::vector<RowRef<PrimaryWeaponTemplate>>& shopTemplates() const override;
  std::unique_ptr<ShopDataPrimaryWeapon> CreateShopdata(const RowRef<PrimaryWeaponTemplate>& row, int32_t index) const override;

 private:
  static const bool kResetRegistered;
};
