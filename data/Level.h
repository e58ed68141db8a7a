#pragma once
// One entry of the level chain: its row, and the normal level listed just
// before it (none for the first normal level and for every loop level).
#include "data/RowMap.h"
#include "data/tables/LevelTemplate.h"

class Level {
 public:
  Level(RowRef<LevelTemplate> row, const Level* previous) : template_(std::move(row)), last(previous) {}

  RowRef<LevelTemplate> template_;
  const Level* last = nullptr;
};
