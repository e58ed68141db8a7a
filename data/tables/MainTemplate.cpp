/*
 * Fills the root row, from which the other tables are reached through references. The lists carry
 * meaning in their order, such as play order or shop order, so reordering a column's entries
 * changes the game.
 */
#include "data/tables/MainTemplate.h"

#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SigninTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/TalentLotteryTimesTemplate.h"
#include "data/tables/TalentTemplate.h"

void MainTemplate::Read(TableRecord& record) {
  record.Reference("level", level, levelList);
  record.Reference("loopLevel", loopLevel, loopLevelList);
  record.Reference("signin", signin, signinList);
  record.Reference("commonAttributeSet", commonAttributeSet, commonAttributeSetList);
  // Kept as text and paired by position with commonAttributeSet: in "5,8" the 5 belongs to the
  // first slot and the 8 to the second.
  commonAttributeSetValues = record.ValueList("commonAttributeSetValues");
  record.Reference("talent", talent, talentList);
  record.Reference("talentLotteryTimes", talentLotteryTimes, talentLotteryTimesList);
  record.Reference("shopPrimaryWeapon", shopPrimaryWeapon, shopPrimaryWeaponList);
  record.Reference("shopSecondaryWeapon", shopSecondaryWeapon, shopSecondaryWeaponList);
  record.Reference("shopSkillWeapon", shopSkillWeapon, shopSkillWeaponList);
  record.Reference("constant", constant, constantList);
}
