/*
 * Raises the events shared by the weapon managers and answers questions that span the three kinds.
 * The queries read each manager's records together with the balance or the current level, and give
 * null or false when nothing fits. Only the recommendation writes anything: it raises the winner's
 * offer count and sets a flag for the current level index. Calling it therefore uses up that
 * level's offer, while the other queries can be repeated freely.
 */
#include "data/IShopManager.h"

#include <cstdint>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/Level.h"
#include "data/LevelManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/Engine.h"

namespace {

// The record of key in the manager, when its lock state equals locked.
template <typename Manager, typename Row>
ShopData* Candidate(const RowRef<Row>& row, bool locked) {
  if (!row) return nullptr;
  const auto& records = Manager::Instance()->keyValues();
  const auto found = records.find(row->key);
  return found != records.end() && found->second->isLocked() == locked ? found->second : nullptr;
}

// The record at a table position, or null when the table is shorter than that.
template <typename Manager>
ShopData* Entry(size_t index) {
  const auto& records = Manager::Instance()->datas();
  return index < records.size() ? records[index].get() : nullptr;
}

}  // namespace

engine::Event<ShopData*> IShopManager::onSelectedChanged;
engine::Event<ShopData*> IShopManager::onPreviewChanged;
engine::Event<ShopData::Type> IShopManager::onWatchAdsBroadcast;
// Listeners from before a process reset are dropped, so later events do not reach them.
const bool IShopManager::kResetRegistered = engine::Engine::AddProcessReset([] {
  onSelectedChanged.Clear();
  onPreviewChanged.Clear();
  onWatchAdsBroadcast.Clear();
});

void IShopManager::NotifySelectedChanged(ShopData* data) { onSelectedChanged.Raise(data); }

void IShopManager::NotifyPreviewChanged(ShopData* data) { onPreviewChanged.Raise(data); }

void IShopManager::NotifyWatchAdsBroadcast(ShopData::Type type) { onWatchAdsBroadcast.Raise(type); }

bool IShopManager::canUpgradePrimaryWeapon() {
  const ShopData* selected = ShopManagerPrimaryWeapon::Instance()->selected();
  if (!selected || selected->isMaxLevel()) return false;
  const RowRef<WeaponLevelTemplate> row = selected->currentLevelTemplate();
  // Without a level row this is false, and the price is compared with coins.
  const bool breakThrough = row && row->level == row->breakLevel;
  return (breakThrough ? GameManager::gem() : GameManager::coin()) >= selected->upgradeCost();
}

ShopData* IShopManager::GetNewWeapon(const Level* level, bool locked) {
  if (!level || !level->template_) return nullptr;
  const LevelTemplate& row = *level->template_;
  ShopData* candidate = Candidate<ShopManagerPrimaryWeapon>(row.resultRecommendedPrimaryWeapon, locked);
  if (!candidate) candidate = Candidate<ShopManagerSecondaryWeapon>(row.resultRecommendedSecondaryWeapon, locked);
  if (!candidate) candidate = Candidate<ShopManagerSkill>(row.resultRecommendedSkill, locked);
  // Ownership is tested after the choice, not in Candidate, so an owned primary weapon gives null
  // even when the secondary one would fit.
  return candidate && !candidate->getted() ? candidate : nullptr;
}

ShopData* IShopManager::GetWeaponRecommend() {
  LevelManager& levels = LevelManager::instance();
  const Level* current = levels.level();
  // The stored flag is tested before any list is built, so a second call at the same level index
  // returns null and raises no count.
  if (levels.hasShowWeaponRecommend() || !current || !current->template_ ||
      current->template_->recommendType != RecommendType::buy)
    return nullptr;

  std::vector<ShopData*> candidates;
  ShopManagerPrimaryWeapon* primary = ShopManagerPrimaryWeapon::Instance();
  ShopManagerSecondaryWeapon* secondary = ShopManagerSecondaryWeapon::Instance();
  ShopManagerSkill* skill = ShopManagerSkill::Instance();
  // The order of these three calls matters: on equal scores the earliest candidate wins.
  InsertValidWeapons(candidates, primary->datas(), primary->selected());
  InsertValidWeapons(candidates, secondary->datas(), secondary->selected());
  InsertValidWeapons(candidates, skill->datas(), skill->selected());
  // Leaves the flag unset, so a later call at this level can still make an offer once a weapon
  // becomes valid.
  if (candidates.empty()) return nullptr;

  // 64-bit, so that a large stored offer count cannot overflow the score.
  const auto score = [](const ShopData* data) {
    // Each earlier offer weighs 100, more than the kind as long as the type numbers differ by less
    // than that: a weapon of type t offered once scores 100 + t and loses to any never offered.
    // The kind then decides between equal counts.
    return static_cast<int64_t>(data->type()) + 100 * static_cast<int64_t>(data->recommendTimes());
  };
  ShopData* winner = candidates.front();
  // Strictly less, so a tie keeps the candidate found first.
  for (ShopData* candidate : candidates)
    if (score(candidate) < score(winner)) winner = candidate;

  levels.SetHasShowWeaponRecommend(true);
  // The sum is made in 64 bits and then saturated, so a count at the 32-bit top stays there
  // instead of wrapping to a negative score that would win every time.
  winner->SetRecommendTimes(GameNumbers::Saturate(static_cast<int64_t>(winner->recommendTimes()) + 1));
  return winner;
}

ShopData* IShopManager::GetPurchasableWeapon(ShopData::Type type) {
  ShopData* data = nullptr;
  switch (type) {
    case ShopData::Type::PrimaryWeapon:
      data = Entry<ShopManagerPrimaryWeapon>(1);  // the first is the starting weapon
      break;
    case ShopData::Type::SecondaryWeapon:
      data = Entry<ShopManagerSecondaryWeapon>(0);
      break;
    case ShopData::Type::SkillWeapon:
      data = Entry<ShopManagerSkill>(0);
      break;
  }
  // A type outside the cases above, or a table too short, leaves data null and ends here as well.
  if (!data || data->isLocked() || data->getted() || GameManager::gem() < data->getGemPrice()) return nullptr;
  return data;
}
