#pragma once
// One weapon of a shop list joined to the player's state: owned or not, its
// level, the trial flag, the counters of ads watched and offers made, and
// the attributes of its current and of its last level. Ownership, level and
// counters are written through to the preferences store (keys prefixed by
// id); the record neither charges nor checks currency: the screens spend
// through GameManager first, then call Get or Upgrade.
#include <cstdint>
#include <string>
#include <vector>

#include "data/AttributeSet.h"
#include "data/RowMap.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"

class QualityTemplate;
class WeaponLevelTemplate;
class WeaponPropertyTemplate;

class ShopData {
 public:
  enum class Type : int32_t { PrimaryWeapon = 0, SecondaryWeapon = 1, SkillWeapon = 2 };
  // "PrimaryWeapon", "SecondaryWeapon" or "SkillWeapon".
  static std::string TypeName(Type type);

  virtual ~ShopData() = default;
  ShopData(const ShopData&) = delete;
  ShopData& operator=(const ShopData&) = delete;

  // Answered by each kind from its table row.
  virtual Type type() const = 0;
  virtual const std::string& key() const = 0;
  virtual const std::string& icon() const = 0;
  virtual std::string name() const = 0;
  virtual std::string description() const = 0;
  virtual const std::string& previewResPath() const = 0;
  // Empty when the row names none.
  virtual std::string unlockDescription() const = 0;
  virtual RowRef<QualityTemplate> quality() const = 0;
  // Primary weapons only; none for the other kinds.
  virtual RowRef<WeaponPropertyTemplate> property() const = 0;
  virtual int32_t maxLevel() const = 0;
  virtual const std::vector<RowRef<AttributeUnitTemplate>>& attributeSlots() const = 0;
  // The level row of level (entry level - 1); none when the row lists no level.
  virtual RowRef<WeaponLevelTemplate> currentLevelTemplate() const = 0;
  virtual RowRef<WeaponLevelTemplate> maxLevelTemplate() const = 0;
  // The level number (from 1) from which the weapon can be had.
  virtual int32_t unlockLevel() const = 0;
  // 0: not sold for gems.
  virtual int32_t getGemPrice() const = 0;
  // 0: not granted for rewarded videos.
  virtual int32_t getAdsTimes() const = 0;

  // The type's name followed by the row key: the prefix of its stored keys.
  const std::string& id() const { return mId; }
  int32_t level() const { return mLevel; }
  // Position in its manager's list.
  int32_t index() const { return mIndex; }
  bool getted() const { return mGetted; }
  // Played on trial in the coming level, at its last level; in memory only.
  bool isTrial() const { return mIsTrial; }
  void SetIsTrial(bool value) { mIsTrial = value; }

  AttributeSet& attributeSet() { return mAttributeSet; }
  AttributeSet& maxAttributeSet() { return mMaxAttributeSet; }
  // The last level's attributes on trial, else the current ones.
  AttributeSet& playingAttributeSet() { return mIsTrial ? mMaxAttributeSet : mAttributeSet; }
  int32_t playingLevel() const { return mIsTrial ? maxLevel() : mLevel; }

  bool isMaxLevel() const { return mLevel >= maxLevel(); }
  // Before the level number unlockLevel is reached.
  bool isLocked() const;
  // The price of the next level: at a break-through step (the row's level
  // equals its break level) the row's cost in gems; otherwise in coins, the
  // cost times the upgrade discount when that is below 1, rounded half to
  // even and never below 0.
  int32_t upgradeCost() const;

  // Rebuilds the current attributes from the current level row.
  void ResetAttributeSet();
  // Builds `set` from the weapon's slots and the values of a level row of it
  // (none when the level has no row), as a snapshot of the caller's.
  void InitAttributeSet(AttributeSet& set, const RowRef<WeaponLevelTemplate>& row) const;
  // Reads the level and ownership from the store again (after a change to
  // them was taken back) and rebuilds the current attributes.
  void ReadStored();
  // Owned from now on; method names the way ("gem", "ad", "signin").
  void Get(const std::string& method);
  // One rewarded video more toward the weapon; the manager grants it.
  void WatchAds();
  // One level up; nothing at all at the last level.
  void Upgrade(const std::string& upgradeType);

  int32_t watchAdsTimes() const;
  void SetWatchAdsTimes(int32_t value);
  int32_t recommendTimes() const;
  void SetRecommendTimes(int32_t value);
  // Levels finished with the weapon at its current level, not on trial.
  int32_t currentLevelUseTimes() const;
  void SetCurrentLevelUseTimes(int32_t value);

  engine::Event<ShopData*, const std::string&> onGetted;
  engine::Event<ShopData*> onUpgraded;
  engine::Event<> onWatchAds;

 protected:
  explicit ShopData(int32_t index) : mIndex(index) {}
  // Reads the stored state and builds both attribute sets. Each kind runs
  // it at the end of its constructor, when its row answers the virtuals.
  void Init();

 private:
  std::string mId;
  int32_t mLevel = 1;
  int32_t mIndex = 0;
  bool mGetted = false;
  bool mIsTrial = false;
  AttributeSet mAttributeSet;
  AttributeSet mMaxAttributeSet;
};

// Templates name the kind a view serves.
ENGINE_REGISTER_ENUM(ShopData::Type, {{"PrimaryWeapon", ShopData::Type::PrimaryWeapon},
                                      {"SecondaryWeapon", ShopData::Type::SecondaryWeapon},
                                      {"SkillWeapon", ShopData::Type::SkillWeapon}})
