/*
 * Connects the generic manager to the skill weapons listed in the main configuration.
 */
#include "data/ShopManagerSkill.h"

#include "data/tables/MainTemplate.h"
#include "engine/core/Engine.h"

const bool ShopManagerSkill::kResetRegistered = engine::Engine::AddProcessReset([] { DropInstance(); });

const std::vector<RowRef<SkillTemplate>>& ShopManagerSkill::shopTemplates() const {
  static const std::vector<RowRef<SkillTemplate>> kNone;
  // Without a configuration the manager gets an empty list, and so ends up with no records and no
  // selection.
  const RowRef<MainTemplate>& config = GameManager::config();
  return config ? config->shopSkillWeaponList : kNone;
}

std::unique_ptr<ShopDataSkillWeapon> ShopManagerSkill::CreateShopdata(const RowRef<SkillTemplate>& row, int32_t index) const {
  return std::make_unique<ShopDataSkillWeapon>(row, index);
}
