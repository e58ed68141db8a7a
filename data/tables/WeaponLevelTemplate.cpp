/*
 * Reads one weapon level; the range of level starts at 1, those of the other numbers at 0.
 */
#include "data/tables/WeaponLevelTemplate.h"

void WeaponLevelTemplate::Read(TableRecord& record) {
  star = record.Int("star", {0, 10});
  level = record.Int("level", {1, 1000, 1});
  breakLevel = record.Int("breakLevel", {0, 1000});
  upgradeCost = record.Int("upgradeCost", {0, 1000000});
  attributeSetValues = record.ValueList("attributeSetValues");
}
