/*
 * Fills a sign-in day. The weapon can come from any of three tables, so each has its own reference
 * column.
 */
#include "data/tables/SigninTemplate.h"

#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"

void SigninTemplate::Read(TableRecord& record) {
  icon = record.Text("icon");
  record.Reference("primaryWeapon", primaryWeapon, primaryWeaponList);
  record.Reference("secondaryWeapon", secondaryWeapon, secondaryWeaponList);
  record.Reference("skill", skill, skillList);
  // Both currency counts may be 0, for a day that gives no coins or gems.
  coinRewardCount = record.Int("coinRewardCount", {0, 100000});
  gemRewardCount = record.Int("gemRewardCount", {0, 10000});
}
