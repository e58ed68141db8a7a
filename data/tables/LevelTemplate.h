#pragma once
// One level: its map and look, the hero's numbers, the factors applied to
// monsters, obstacles and rewards, its payouts and the weapon it leads to.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/tables/LevelType.h"
#include "data/tables/RecommendType.h"
#include "engine/core/Math.h"

class PrimaryWeaponTemplate;
class SecondaryWeaponTemplate;
class SkillTemplate;

class LevelTemplate : public Table<LevelTemplate> {
 public:
  static constexpr std::string_view kTableName = "LevelTemplate";
  static constexpr size_t kColumns = 23;
  static constexpr int32_t kMostPlayerHP = 10000;

  std::string mapResPath;  // the map object, which also holds the level script
  std::string skyBox;  // the skybox material
  bool fog = false;  // linear fog on
  engine::Color fogColor{0, 0, 0, 0};
  bool waterEdgeRender = false;  // water-edge rendering on
  LevelType levelType = LevelType::None;
  std::string icon;  // sprite of the level's tag in the progress bar; empty for none
  float playerPursueRange = 0;
  int32_t playerATK = 0;
  int32_t playerHP = 0;
  float obstacleHPfactor = 0;  // multiplies obstacle hit points
  float monsterHPfactor = 0;  // multiplies monster hit points and prop and turret damage
  float sceneCoinRewardFactor = 0;  // multiplies coin scene rewards
  int32_t coinGetfree = 0;  // coins of the free-currency box
  int32_t gemGetfree = 0;  // gems of the free-currency box
  int32_t gemReward = 0;  // gems paid by a bonus level's result screen
  int32_t coinReward = 0;  // coins paid by the result screen
  RecommendType recommendType = RecommendType::None;  // buy: a weapon may be recommended before this level
  // the weapon this level leads to: this, else the secondary, else the skill
  RowRef<PrimaryWeaponTemplate> resultRecommendedPrimaryWeapon;
  std::vector<RowRef<PrimaryWeaponTemplate>> resultRecommendedPrimaryWeaponList;
  RowRef<SecondaryWeaponTemplate> resultRecommendedSecondaryWeapon;
  std::vector<RowRef<SecondaryWeaponTemplate>> resultRecommendedSecondaryWeaponList;
  RowRef<SkillTemplate> resultRecommendedSkill;
  std::vector<RowRef<SkillTemplate>> resultRecommendedSkillList;
  float resultRecommendedProgress = 0;  // fill (0 to 1) of the result screen's weapon-unlock bar

  void Read(TableRecord& record);
};
