#pragma once
// One day of the daily sign-in.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"

class PrimaryWeaponTemplate;
class SecondaryWeaponTemplate;
class SkillTemplate;

class SigninTemplate : public Table<SigninTemplate> {
 public:
  static constexpr std::string_view kTableName = "SigninTemplate";
  static constexpr size_t kColumns = 7;

  std::string icon;  // sprite of the day's reward
  RowRef<PrimaryWeaponTemplate> primaryWeapon;  // weapon given that day, if any
  std::vector<RowRef<PrimaryWeaponTemplate>> primaryWeaponList;
  RowRef<SecondaryWeaponTemplate> secondaryWeapon;
  std::vector<RowRef<SecondaryWeaponTemplate>> secondaryWeaponList;
  RowRef<SkillTemplate> skill;
  std::vector<RowRef<SkillTemplate>> skillList;
  int32_t coinRewardCount = 0;
  int32_t gemRewardCount = 0;

  void Read(TableRecord& record);
};
