#pragma once
// The root of the game data: the first row names the level chain, the sign-in
// days, the shop lists, the talents and the constants.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"

class AttributeUnitTemplate;
class ConstantTemplate;
class LevelTemplate;
class PrimaryWeaponTemplate;
class SecondaryWeaponTemplate;
class SigninTemplate;
class SkillTemplate;
class TalentLotteryTimesTemplate;
class TalentTemplate;

class MainTemplate : public Table<MainTemplate> {
 public:
  static constexpr std::string_view kTableName = "MainTemplate";
  static constexpr size_t kColumns = 12;

  RowRef<LevelTemplate> level;  // the normal levels in play order
  std::vector<RowRef<LevelTemplate>> levelList;
  RowRef<LevelTemplate> loopLevel;  // the levels that repeat endlessly after the last normal one
  std::vector<RowRef<LevelTemplate>> loopLevelList;
  RowRef<SigninTemplate> signin;  // the sign-in days in order
  std::vector<RowRef<SigninTemplate>> signinList;
  RowRef<AttributeUnitTemplate> commonAttributeSet;  // the slots of the attribute set that belongs to no weapon
  std::vector<RowRef<AttributeUnitTemplate>> commonAttributeSetList;
  std::string commonAttributeSetValues;  // "," separated base values of those slots, in the same order
  RowRef<TalentTemplate> talent;  // all talents
  std::vector<RowRef<TalentTemplate>> talentList;
  RowRef<TalentLotteryTimesTemplate> talentLotteryTimes;  // draw n costs row n; the last row repeats
  std::vector<RowRef<TalentLotteryTimesTemplate>> talentLotteryTimesList;
  RowRef<PrimaryWeaponTemplate> shopPrimaryWeapon;  // shop order; the first is the starting weapon
  std::vector<RowRef<PrimaryWeaponTemplate>> shopPrimaryWeaponList;
  RowRef<SecondaryWeaponTemplate> shopSecondaryWeapon;  // shop order
  std::vector<RowRef<SecondaryWeaponTemplate>> shopSecondaryWeaponList;
  RowRef<SkillTemplate> shopSkillWeapon;  // shop order
  std::vector<RowRef<SkillTemplate>> shopSkillWeaponList;
  RowRef<ConstantTemplate> constant;  // the global constants
  std::vector<RowRef<ConstantTemplate>> constantList;

  void Read(TableRecord& record);
};
