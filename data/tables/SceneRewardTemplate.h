#pragma once
// A reward paid in a level by props and painted check points, by key.
#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/tables/SplatRewardType.h"

class SceneRewardTemplate : public Table<SceneRewardTemplate> {
 public:
  static constexpr std::string_view kTableName = "SceneRewardTemplate";
  static constexpr size_t kColumns = 8;

  SplatRewardType type = SplatRewardType::None;
  std::string modal;  // the model shown before the reward flies
  float modalDuration = 0;  // seconds the model shows; 0 or less flies at once
  std::string appearEffect;  // effect where the model appears
  std::string effect;  // particles that fly to the companion (energy) or the hero
  std::string soundKey;  // sound played when paid
  int32_t rewardValue = 0;  // amount (coins before the level's sceneCoinRewardFactor)

  void Read(TableRecord& record);
};
