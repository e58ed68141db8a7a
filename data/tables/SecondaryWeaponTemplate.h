/*
 * Holds a secondary weapon row in memory, with defaults that stand until Read assigns the columns.
 */
#pragma once
// A secondary weapon, floating beside the hero.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/tables/SecondaryWeaponType.h"
#include "engine/core/Math.h"

// Forward declarations are enough here because the fields hold only RowRefs to these types; the
// source file with Read includes the full definitions.
class AttributeUnitTemplate;
class QualityTemplate;
class StringTemplate;
class WeaponLevelTemplate;

class SecondaryWeaponTemplate : public Table<SecondaryWeaponTemplate> {
 public:
  static constexpr std::string_view kTableName = "SecondaryWeaponTemplate";
  // One more than the 15 columns Read asks for; change it when a column is added or removed.
  static constexpr size_t kColumns = 16;

  std::string prefabPath;
  std::string previewPath;
  engine::Vector3 followPosition{0, 0, 0};  // offset from the hero
  SecondaryWeaponType type = SecondaryWeaponType::None;
  int32_t unlockLevel = 0;
  // A reference column fills two fields, this single one and the list below it, and Read passes
  // both in one call.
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
