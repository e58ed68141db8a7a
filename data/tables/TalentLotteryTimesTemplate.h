#pragma once
// The coin price of one talent draw.
#include <cstdint>
#include <string>

#include "data/Table.h"

class TalentLotteryTimesTemplate : public Table<TalentLotteryTimesTemplate> {
 public:
  static constexpr std::string_view kTableName = "TalentLotteryTimesTemplate";
  static constexpr size_t kColumns = 2;

  int32_t goldCost = 0;

  void Read(TableRecord& record);
};
