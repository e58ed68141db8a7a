#include "data/tables/LevelTemplate.h"

#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SkillTemplate.h"

void LevelTemplate::Read(TableRecord& record) {
  mapResPath = record.Text("mapResPath");
  skyBox = record.Text("skyBox");
  fog = record.Flag("fog");
  fogColor = record.Colour("fogColor");
  waterEdgeRender = record.Flag("waterEdgeRender");
  levelType = record.Enum<LevelType>("levelType");
  icon = record.Text("icon");
  playerPursueRange = record.Float("playerPursueRange");
  playerATK = record.PositiveInt("playerATK");
  playerHP = record.PositiveInt("playerHP");
  obstacleHPfactor = record.Float("obstacleHPfactor");
  monsterHPfactor = record.PositiveFloat("monsterHPfactor");
  sceneCoinRewardFactor = record.Float("sceneCoinRewardFactor");
  coinGetfree = record.PositiveInt("coinGetfree");
  gemGetfree = record.PositiveInt("gemGetfree");
  gemReward = record.Int("gemReward");
  coinReward = record.Int("coinReward");
  recommendType = record.Enum<RecommendType>("recommendType");
  record.Reference("resultRecommendedPrimaryWeapon", resultRecommendedPrimaryWeapon,
                   resultRecommendedPrimaryWeaponList);
  record.Reference("resultRecommendedSecondaryWeapon", resultRecommendedSecondaryWeapon,
                   resultRecommendedSecondaryWeaponList);
  record.Reference("resultRecommendedSkill", resultRecommendedSkill, resultRecommendedSkillList);
  resultRecommendedProgress = record.Float("resultRecommendedProgress");
}
