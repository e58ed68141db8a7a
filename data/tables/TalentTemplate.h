#pragma once
// A talent: a permanent bonus drawn in the talent lottery.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"

class AttributeUnitTemplate;
class StringTemplate;
class TalentLevelTemplate;

class TalentTemplate : public Table<TalentTemplate> {
 public:
  static constexpr std::string_view kTableName = "TalentTemplate";
  static constexpr size_t kColumns = 8;

  std::string icon;
  int32_t upgradeLotteryWeight = 0;  // draw weight while owned below the last level
  int32_t unlockLotteryWeight = 0;  // draw weight while not owned
  RowRef<StringTemplate> name;
  std::vector<RowRef<StringTemplate>> nameList;
  RowRef<StringTemplate> description;  // text whose {0} shows the level value
  std::vector<RowRef<StringTemplate>> descriptionList;
  RowRef<AttributeUnitTemplate> attributeUnit;  // the modifier the talent applies
  std::vector<RowRef<AttributeUnitTemplate>> attributeUnitList;
  RowRef<TalentLevelTemplate> level;  // the length is the maximum level
  std::vector<RowRef<TalentLevelTemplate>> levelList;

  void Read(TableRecord& record);
};
