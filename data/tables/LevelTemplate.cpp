/*
 * Fills a level row: look, combat numbers, payouts and the recommended weapon. The weapon may come
 * from three different tables, so each has its own reference column, and the header gives the
 * order in which they count. Reading leaves the factors unapplied.
 */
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
  playerPursueRange = record.Float("playerPursueRange", {1, 100, 6});
  playerATK = record.Int("playerATK", {1, 1000, 10});
  playerHP = record.Int("playerHP", {1, kMostPlayerHP, 10});
  // Bounds stay above zero: a piece with 10 hit points scales to 1 at factor 0.1 and to 200 at
  // factor 20.
  obstacleHPfactor = record.Float("obstacleHPfactor", {0.1f, 20, 1});
  monsterHPfactor = record.Float("monsterHPfactor", {0.1f, 20, 1});
  // Unlike the hit point factors this may be 0, which multiplies a coin scene reward down to
  // nothing.
  sceneCoinRewardFactor = record.Float("sceneCoinRewardFactor", {0, 100, 1});
  coinGetfree = record.Int("coinGetfree", {0, 100000});
  gemGetfree = record.Int("gemGetfree", {0, 10000});
  gemReward = record.Int("gemReward", {0, 10000});
  coinReward = record.Int("coinReward", {0, 100000});
  recommendType = record.Enum<RecommendType>("recommendType");
  record.Reference("resultRecommendedPrimaryWeapon", resultRecommendedPrimaryWeapon,
                   resultRecommendedPrimaryWeaponList);
  record.Reference("resultRecommendedSecondaryWeapon", resultRecommendedSecondaryWeapon,
                   resultRecommendedSecondaryWeaponList);
  record.Reference("resultRecommendedSkill", resultRecommendedSkill, resultRecommendedSkillList);
  resultRecommendedProgress = record.Float("resultRecommendedProgress", {0, 1});
}
