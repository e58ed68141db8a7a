#pragma once
// A monster kind, looked up by key by the spawn node and by a dying monster
// for its split children.
#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/tables/MonsterType.h"

class MonsterTemplate : public Table<MonsterTemplate> {
 public:
  static constexpr std::string_view kTableName = "MonsterTemplate";
  static constexpr size_t kColumns = 12;

  std::string prefabPath;  // the monster's object template
  // The most monsters one death splits into.
  static constexpr size_t kMostSplitChildren = 32;

  std::string split;  // "," separated monster keys spawned around it when it dies; at most kMostSplitChildren
  float splitRadius = 0;  // radius of the circle the split children stand on
  float scale = 0;  // uniform scale of the monster and its life bar
  bool flash = false;  // rim highlight on the body material
  MonsterType type = MonsterType::None;
  std::string strongStates;  // "," separated animator states a hit does not interrupt
  int32_t hp = 0;  // before the level's monsterHPfactor
  int32_t ATK = 0;
  float attackInterval = 0;  // seconds between attacks, also before the first
  float attackRadius = 0;  // reach of its attack (a bomber's blast radius)

  void Read(TableRecord& record);
};
