/*
 * Fills a monster row with its look, behaviour type and base combat numbers.
 */
#include "data/tables/MonsterTemplate.h"

void MonsterTemplate::Read(TableRecord& record) {
  prefabPath = record.Text("prefabPath");
  // The list is bounded by 32 keys, which limits the monsters one death can spawn.
  split = record.BoundedList("split", kMostSplitChildren);
  splitRadius = record.Float("splitRadius", {0, 10});
  scale = record.Float("scale", {0.1f, 10, 1});
  flash = record.Flag("flash");
  type = record.Enum<MonsterType>("type");
  strongStates = record.Text("strongStates");
  hp = record.Int("hp", {1, 1000, 1});
  ATK = record.Int("ATK", {0, 1000});
  // The lower bound of 0.2 seconds means at most five attacks a second.
  attackInterval = record.Float("attackInterval", {0.2f, 60, 1});
  attackRadius = record.Float("attackRadius", {0.1f, 50, 1});
}
