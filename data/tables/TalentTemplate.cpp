/*
 * Fills a talent row with its icon, two draw weights and four references, handing over a single
 * reference and a list for each. The included headers complete types the class only
 * forward-declares.
 */
#include "data/tables/TalentTemplate.h"

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/TalentLevelTemplate.h"

void TalentTemplate::Read(TableRecord& record) {
  icon = record.Text("icon");
  upgradeLotteryWeight = record.Int("upgradeLotteryWeight", {0, 10000});
  unlockLotteryWeight = record.Int("unlockLotteryWeight", {0, 10000});
  record.Reference("name", name, nameList);
  record.Reference("description", description, descriptionList);
  record.Reference("attributeUnit", attributeUnit, attributeUnitList);
  record.Reference("level", level, levelList);
}
