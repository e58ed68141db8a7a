#include "data/tables/WeaponLevelTemplate.h"

void WeaponLevelTemplate::Read(TableRecord& record) {
  star = record.Int("star");
  level = record.Int("level");
  breakLevel = record.Int("breakLevel");
  upgradeCost = record.Price("upgradeCost");
  attributeSetValues = record.ValueList("attributeSetValues");
}
