/*
 * Fills an obstacle row; hp is at least 1 within its bounds.
 */
#include "data/tables/ObstacleTemplate.h"

void ObstacleTemplate::Read(TableRecord& record) {
  prefabPath = record.Text("prefabPath");
  destroyEffect = record.Text("destroyEffect");
  hp = record.Int("hp", {1, 1000, 1});
}
