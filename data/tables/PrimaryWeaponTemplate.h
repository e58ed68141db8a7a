#pragma once
// A primary weapon, fired by the gun companion.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/tables/PrimaryWeaponType.h"

class AttributeUnitTemplate;
class QualityTemplate;
class StringTemplate;
class WeaponLevelTemplate;
class WeaponPropertyTemplate;

class PrimaryWeaponTemplate : public Table<PrimaryWeaponTemplate> {
 public:
  static constexpr std::string_view kTableName = "PrimaryWeaponTemplate";
  static constexpr size_t kColumns = 30;

  PrimaryWeaponType type = PrimaryWeaponType::None;
  std::string mountpointName;  // the companion's mount point for the model
  std::string runtimeAnimatorController;  // controller the companion uses with this weapon
  std::string prefabPath;  // the weapon model
  std::string previewPath;  // the model shown in the shop
  std::string fireAnimatorState;  // state the companion plays while firing
  std::string fireSoundKey;
  int32_t unlockLevel = 0;  // level number (from 1) from which it can be obtained
  RowRef<StringTemplate> unlockDescription;
  std::vector<RowRef<StringTemplate>> unlockDescriptionList;
  int32_t reserved = 0;  // read with the row, used by nothing
  int32_t getGemPrice = 0;  // 0: not sold for gems
  int32_t getAdsTimes = 0;  // rewarded videos that grant it; 0: none do
  RowRef<StringTemplate> name;
  std::vector<RowRef<StringTemplate>> nameList;
  RowRef<StringTemplate> description;
  std::vector<RowRef<StringTemplate>> descriptionList;
  RowRef<WeaponPropertyTemplate> weaponProperty;  // the property badge
  std::vector<RowRef<WeaponPropertyTemplate>> weaponPropertyList;
  RowRef<QualityTemplate> quality;
  std::vector<RowRef<QualityTemplate>> qualityList;
  std::string icon;
  std::string bulletResPath;
  bool bulletScaleRotateAnimated = false;  // bullets scale and turn in flight
  std::string muzzleEffect;
  std::string bulletFlyEffect;
  std::string bulletBombEffect;
  std::string bulletHitFloorEffect;
  float minBulletSpeed = 0;  // each bullet's speed is drawn between min and max
  float maxBulletSpeed = 0;
  int32_t sightWidth = 0;  // crosshair size in canvas units
  int32_t sightHeight = 0;
  RowRef<AttributeUnitTemplate> attributeSet;  // the slots; each level row holds their values in this order
  std::vector<RowRef<AttributeUnitTemplate>> attributeSetList;
  RowRef<WeaponLevelTemplate> level;  // level n is element n - 1; the length is the maximum level
  std::vector<RowRef<WeaponLevelTemplate>> levelList;

  void Read(TableRecord& record);
};
