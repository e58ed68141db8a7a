#include "data/tables/TalentLotteryTimesTemplate.h"

void TalentLotteryTimesTemplate::Read(TableRecord& record) {
  goldCost = record.Price("goldCost");
}
