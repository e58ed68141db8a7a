#include "data/tables/MonsterTemplate.h"

void MonsterTemplate::Read(TableRecord& record) {
  prefabPath = record.Text("prefabPath");
  split = record.BoundedList("split", kMostSplitChildren);
  splitRadius = record.Float("splitRadius");
  scale = record.Float("scale");
  flash = record.Flag("flash");
  type = record.Enum<MonsterType>("type");
  strongStates = record.Text("strongStates");
  hp = record.Int("hp");
  ATK = record.Int("ATK");
  attackInterval = record.Float("attackInterval");
  attackRadius = record.Float("attackRadius");
}
