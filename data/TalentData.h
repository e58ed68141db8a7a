#pragma once
// One talent: owned or not and its level. While owned it holds one global
// attribute unit of its row's modifier with the current level's value, so
// the bonus reaches every registered attribute set.
#include <cstdint>
#include <string>

#include "data/AttributeUnit.h"
#include "data/RowMap.h"
#include "data/tables/TalentLevelTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "engine/core/Event.h"

class TalentData {
 public:
  // Reads the stored state and registers the unit of an owned talent.
  explicit TalentData(RowRef<TalentTemplate> row);
  TalentData(const TalentData&) = delete;
  TalentData& operator=(const TalentData&) = delete;

  // "TalentData_" + the row key: the prefix of its stored keys.
  const std::string& id() const { return mId; }
  const RowRef<TalentTemplate>& template_() const { return mTemplate; }
  int32_t level() const { return mLevel; }
  bool getted() const { return mGetted; }

  // Entry level - 1 of the row's levels; none when it lists none.
  RowRef<TalentLevelTemplate> currentLevelTemplate() const;
  int32_t maxLevel() const { return static_cast<int32_t>(mTemplate->levelList.size()); }
  bool isMaxLevel() const { return mLevel == maxLevel(); }
  // The description text with the level's value: for a multiplier the
  // percentage it adds or takes (1.25 and 0.75 both give 25), else the value.
  std::string description() const;
  // Unlock weight while not owned, 0 at the last level, else upgrade weight.
  int32_t lotteryWeight() const;

  // Won in the draw.
  void Get();
  // One level up; nothing at the last level.
  void Upgrade();
  // Withdraws the talent's unit and, while owned, registers the current one.
  void ResetAttributeNotifier();
  // Reads the level and ownership from the store again (after a change to
  // them was taken back) and registers the unit they give.
  void ReadStored();
  // Withdraws the talent's unit, if it has one.
  void ReleaseAttributeUnit();

  engine::Event<TalentData*> onGetted;
  engine::Event<TalentData*> onUpgraded;

 private:
  std::string mId;
  RowRef<TalentTemplate> mTemplate;
  int32_t mLevel = 1;
  bool mGetted = false;
  AttributeUnitPtr mLastAttributeUnit;
};
