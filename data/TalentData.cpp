/*
 * Keeps one talent's level and ownership in step with the preferences store and with at most one
 * attribute unit in the shared AttributeNotifier. Get and Upgrade save the change and swap the
 * unit before raising their event, so handlers find the new state already in place; tracking comes
 * last. Code that changes the level or ownership must call ResetAttributeNotifier, or the old
 * bonus stays in force.
 */
#include "data/TalentData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "data/AttributeNotifier.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "engine/platform/Prefs.h"

using engine::Prefs;

TalentData::TalentData(RowRef<TalentTemplate> row) : mId("TalentData_" + row->key), mTemplate(std::move(row)) {
  ReadStored();
}

void TalentData::ReadStored() {
  // A row without levels is refused by the data test; level 1 keeps the record usable.
  mLevel = Prefs::GetInt(mId + "level", 1, {1, std::max(maxLevel(), 1)});
  // Ownership sits under the bare id, where Get writes 1; the level has its own key with "level"
  // appended.
  mGetted = Prefs::GetFlag(mId, false);
  ResetAttributeNotifier();
}

RowRef<TalentLevelTemplate> TalentData::currentLevelTemplate() const {
  const auto& levels = mTemplate->levelList;
  // Levels count from 1 and the list from 0, so level 3 reads entry 2. The size check also covers
  // a row without levels, where mLevel is still 1.
  return mLevel >= 1 && static_cast<size_t>(mLevel) <= levels.size() ? levels[static_cast<size_t>(mLevel) - 1]
                                                                      : nullptr;
}

std::string TalentData::description() const {
  const RowRef<TalentLevelTemplate> row = currentLevelTemplate();
  const float value = row ? row->attributeValue : 0.0f;
  const std::string key = mTemplate->description ? mTemplate->description->key : std::string();
  const RowRef<AttributeUnitTemplate>& unit = mTemplate->attributeUnit;
  if (unit && unit->algorithm == AlgorithmType::multiply) {
    const int32_t percent = GameNumbers::RoundToInt((value - 1.0f) * 100.0f);
    // The absolute value of INT32_MIN does not fit an int32_t, so that one case becomes INT32_MAX.
    return GameManager::GetText(key, percent == INT32_MIN ? INT32_MAX : std::abs(percent));
  }
  return GameManager::GetText(key, value);
}

int32_t TalentData::lotteryWeight() const {
  if (!mGetted) return mTemplate->unlockLotteryWeight;
  return isMaxLevel() ? 0 : mTemplate->upgradeLotteryWeight;
}

void TalentData::Get() {
  Prefs::SetInt(mId, 1);
  Prefs::Save();
  mGetted = true;
  ResetAttributeNotifier();
  onGetted.Raise(this);
  GameManager::TrackUpgradeTalent("lottery", *this);
}

void TalentData::Upgrade() {
  // A row without levels has a maximum of 0, so its level 1 stops here as well.
  if (mLevel >= maxLevel()) return;
  ++mLevel;
  Prefs::SetInt(mId + "level", mLevel);
  Prefs::Save();
  ResetAttributeNotifier();
  onUpgraded.Raise(this);
  GameManager::TrackUpgradeTalent("assign", *this);
}

void TalentData::ResetAttributeNotifier() {
  ReleaseAttributeUnit();
  const RowRef<TalentLevelTemplate> row = currentLevelTemplate();
  if (!mGetted || !mTemplate->attributeUnit || !row) return;
  // The pointer is kept because ReleaseAttributeUnit must hand this same unit back to withdraw it.
  mLastAttributeUnit = std::make_shared<AttributeUnit>(mTemplate->attributeUnit, row->attributeValue);
  AttributeNotifier::instance().AddAttributeUnit(mLastAttributeUnit);
}

void TalentData::ReleaseAttributeUnit() {
  if (!mLastAttributeUnit) return;
  AttributeNotifier::instance().RemoveAttributeUnit(mLastAttributeUnit);
  mLastAttributeUnit = nullptr;
}
