#pragma once
// An obstacle kind, looked up by key by the obstacle-spawn node.
#include <cstdint>
#include <string>

#include "data/Table.h"

class ObstacleTemplate : public Table<ObstacleTemplate> {
 public:
  static constexpr std::string_view kTableName = "ObstacleTemplate";
  static constexpr size_t kColumns = 4;

  std::string prefabPath;
  std::string destroyEffect;  // effect played where a piece breaks
  int32_t hp = 0;  // of each piece, before the level's obstacleHPfactor

  void Read(TableRecord& record);
};
