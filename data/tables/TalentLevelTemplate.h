#pragma once
// One level of a talent.
#include <cstdint>
#include <string>

#include "data/Table.h"

class TalentLevelTemplate : public Table<TalentLevelTemplate> {
 public:
  static constexpr std::string_view kTableName = "TalentLevelTemplate";
  static constexpr size_t kColumns = 2;

  float attributeValue = 0;  // a factor for multiply, an amount for plus

  void Read(TableRecord& record);
};
