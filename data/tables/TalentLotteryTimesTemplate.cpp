/*
 * Reads the price of one draw, passing the range 0 to 1000000.
 */
#include "data/tables/TalentLotteryTimesTemplate.h"

void TalentLotteryTimesTemplate::Read(TableRecord& record) {
  goldCost = record.Int("goldCost", {0, 1000000});
}
