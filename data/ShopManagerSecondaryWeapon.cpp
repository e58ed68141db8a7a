/*
 * Feeds the generic manager the secondary weapons listed in the main configuration and creates
 * their records.
 */
#include "data/ShopManagerSecondaryWeapon.h"

#include "data/tables/MainTemplate.h"
#include "engine/core/Engine.h"

// After a reset the next Instance call builds new records, so pointers to the old ones must not be
// kept.
const bool ShopManagerSecondaryWeapon::kResetRegistered = engine::Engine::AddProcessReset([] { DropInstance(); });

const std::vector<RowRef<SecondaryWeaponTemplate>>& ShopManagerSecondaryWeapon::shopTemplates() const {
  static const std::vector<RowRef<SecondaryWeaponTemplate>> kNone;
  const RowRef<MainTemplate>& config = GameManager::config();
  return config ? config->shopSecondaryWeaponList : kNone;
}

std::unique_ptr<ShopDataSecondWeapon> ShopManagerSecondaryWeapon::CreateShopdata(const RowRef<SecondaryWeaponTemplate>& row, int32_t index) const {
  return std::make_unique<ShopDataSecondWeapon>(row, index);
}
