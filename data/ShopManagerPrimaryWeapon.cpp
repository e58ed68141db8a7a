/*
 * Supplies the generic manager with the primary weapon list of the main configuration and makes a
 * record for each row it passes in.
 */
#include "data/ShopManagerPrimaryWeapon.h"

#include "data/tables/MainTemplate.h"
#include "engine/core/Engine.h"

const bool ShopManagerPrimaryWeapon::kResetRegistered = engine::Engine::AddProcessReset([] { DropInstance(); });

const std::vector<RowRef<PrimaryWeaponTemplate>>& ShopManagerPrimaryWeapon::shopTemplates() const {
  // Static because the function returns a reference, which must outlive the call.
  static const std::vector<RowRef<PrimaryWeaponTemplate>> kNone;
  const RowRef<MainTemplate>& config = GameManager::config();
  return config ? config->shopPrimaryWeaponList : kNone;
}

std::unique_ptr<ShopDataPrimaryWeapon> ShopManagerPrimaryWeapon::CreateShopdata(const RowRef<PrimaryWeaponTemplate>& row, int32_t index) const {
  return std::make_unique<ShopDataPrimaryWeapon>(row, index);
}
