/*
 * Fills a scene reward row: what shows first, what then flies, and how much is paid.
 */
#include "data/tables/SceneRewardTemplate.h"

void SceneRewardTemplate::Read(TableRecord& record) {
  type = record.Enum<SplatRewardType>("type");
  modal = record.Text("modal");
  // A duration of 0 is within bounds and skips the wait.
  modalDuration = record.Float("modalDuration", {0, 10});
  appearEffect = record.Text("appearEffect");
  effect = record.Text("effect");
  soundKey = record.Text("soundKey");
  rewardValue = record.Int("rewardValue", {0, 10000});
}
