#pragma once
// A skill weapon, fired from the skill button.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/tables/SightType.h"
#include "data/tables/SkillType.h"

class AttributeUnitTemplate;
class QualityTemplate;
class StringTemplate;
class WeaponLevelTemplate;

class SkillTemplate : public Table<SkillTemplate> {
 public:
  static constexpr std::string_view kTableName = "SkillTemplate";
  static constexpr size_t kColumns = 24;

  SkillType type = SkillType::None;
  std::string prefabPath;  // the missile it fires
  std::string previewPath;
  float minSpeed = 0;  // each missile's speed is drawn between min and max
  float maxSpeed = 0;
  float angularSpeed = 0;
  std::string flyEffect;
  std::string bombEffect;
  std::string soundKey;  // a missile's burst
  SightType sightType = SightType::None;
  int32_t sightWidth = 0;  // targeting frame size in canvas units
  int32_t sightHeight = 0;
  int32_t unlockLevel = 0;
  RowRef<StringTemplate> unlockDescription;
  std::vector<RowRef<StringTemplate>> unlockDescriptionList;
  int32_t reserved = 0;  // read with the row, used by nothing
  int32_t getGemPrice = 0;
  int32_t getAdsTimes = 0;
  RowRef<StringTemplate> name;
  std::vector<RowRef<StringTemplate>> nameList;
  RowRef<StringTemplate> description;
  std::vector<RowRef<StringTemplate>> descriptionList;
  RowRef<QualityTemplate> quality;
  std::vector<RowRef<QualityTemplate>> qualityList;
  std::string icon;
  RowRef<AttributeUnitTemplate> attributeSet;
  std::vector<RowRef<AttributeUnitTemplate>> attributeSetList;
  RowRef<WeaponLevelTemplate> level;
  std::vector<RowRef<WeaponLevelTemplate>> levelList;

  void Read(TableRecord& record);
};
