/*
 * Keeps a weapon's level, ownership and counters in step with the preferences store and derives
 * its attributes and upgrade price from its level rows. Init must set the id first, because the
 * stored keys are built from it. Get and Upgrade save before they raise their events, so handlers
 * find the new state in the store.
 */
#include "data/ShopData.h"

#include <algorithm>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "engine/core/Text.h"
#include "engine/platform/Prefs.h"

using engine::Prefs;

std::string ShopData::TypeName(Type type) {
  switch (type) {
    case Type::PrimaryWeapon:
      return "PrimaryWeapon";
    case Type::SecondaryWeapon:
      return "SecondaryWeapon";
    case Type::SkillWeapon:
      return "SkillWeapon";
  }
  // Reached only by a value outside the enum, which is given as its number.
  return engine::ToText(static_cast<int32_t>(type));
}

void ShopData::Init() {
  mId = TypeName(type()) + key();
  InitAttributeSet(mMaxAttributeSet, maxLevelTemplate());
  ReadStored();
}

void ShopData::ReadStored() {
  // A row without levels is refused by the data test; level 1 keeps the record usable.
  mLevel = Prefs::GetInt(mId + "level", 1, {1, std::max(maxLevel(), 1)});
  // A weapon with neither a gem price nor an ad count is owned from the start; otherwise the flag
  // that Get stores under the bare id decides.
  mGetted = (getGemPrice() == 0 && getAdsTimes() == 0) || Prefs::GetFlag(mId, false);
  ResetAttributeSet();
}

bool ShopData::isLocked() const {
  // The level index counts from 0: with unlockLevel 5, index 3 gives 4 < 5 and is locked, while
  // index 4 is open.
  return static_cast<int64_t>(LevelManager::instance().levelIndex()) + 1 < unlockLevel();
}

int32_t ShopData::upgradeCost() const {
  const RowRef<WeaponLevelTemplate> row = currentLevelTemplate();
  if (!row) return 0;
  if (row->level == row->breakLevel) return row->upgradeCost;
  const AttributeSlot* discount = mAttributeSet.Item(AttributeType::upgrade_discount);
  const float d = discount ? discount->value() : 1.0f;
  // The slot holds the discount within 0 to 1, so a purchase never pays the player.
  if (!(d < 1.0f)) return row->upgradeCost;
  // A cost of 5 at a discount of 0.5 gives 2.5, which rounds to 2. A NaN discount has already
  // taken the full cost above.
  return GameNumbers::RoundToInt(d * static_cast<float>(row->upgradeCost));
}

void ShopData::ResetAttributeSet() { InitAttributeSet(mAttributeSet, currentLevelTemplate()); }

void ShopData::InitAttributeSet(AttributeSet& set, const RowRef<WeaponLevelTemplate>& row) const {
  if (!row) {
    set.InitSlots(attributeSlots(), {}, engine::Format("the missing level row of {0} {1}", TypeName(type()), key()));
    return;
  }
  set.InitSlots(attributeSlots(), row->attributeSetValues,
                engine::Format("{0} row '{1}' column attributeSetValues", WeaponLevelTemplate::kTableName, row->key));
}

void ShopData::Get(const std::string& method) {
  Prefs::SetInt(mId, 1);
  Prefs::Save();
  mGetted = true;
  onGetted.Raise(this, method);
  GameManager::TrackGetEqu(type(), key(), quality(), method);
}

void ShopData::WatchAds() {
  // The count is stored before the event, because the manager's handler compares it with
  // getAdsTimes. The 64-bit sum cannot wrap.
  SetWatchAdsTimes(GameNumbers::Saturate(static_cast<int64_t>(watchAdsTimes()) + 1));
  onWatchAds.Raise();
}

void ShopData::Upgrade(const std::string& upgradeType) {
  if (mLevel >= maxLevel()) return;
  ++mLevel;
  Prefs::SetInt(mId + "level", mLevel);
  Prefs::Save();
  // Rebuilt before the event, so handlers see the new level's values.
  ResetAttributeSet();
  onUpgraded.Raise(this);
  GameManager::TrackEquGrowup(upgradeType, *this);
}

int32_t ShopData::watchAdsTimes() const { return Prefs::GetInt(mId + "watchAdsTimes", 0, GameNumbers::kStoredCount); }

void ShopData::SetWatchAdsTimes(int32_t value) {
  Prefs::SetInt(mId + "watchAdsTimes", value);
  Prefs::Save();
}

int32_t ShopData::recommendTimes() const { return Prefs::GetInt("recommendTimes" + mId, 0, GameNumbers::kStoredCount); }

void ShopData::SetRecommendTimes(int32_t value) {
  Prefs::SetInt("recommendTimes" + mId, value);
  Prefs::Save();
}

int32_t ShopData::currentLevelUseTimes() const {
  // The level is part of the key, so an upgrade moves to a separate count.
  return Prefs::GetInt("currentLevelUseTimes" + mId + engine::ToText(mLevel), 0, GameNumbers::kStoredCount);
}

void ShopData::SetCurrentLevelUseTimes(int32_t value) {
  Prefs::SetInt("currentLevelUseTimes" + mId + engine::ToText(mLevel), value);
  Prefs::Save();
}
