/*
 * Fills a camera preset from a table row.
 */
#include "data/tables/CameraFollowingTemplate.h"

void CameraFollowingTemplate::Read(TableRecord& record) {
  targetType = record.Enum<FollowingTargetType>("targetType");
  following = record.Vector("following");
  // Pitch is bounded to a quarter turn either way, yaw to a full turn.
  baseYawX = record.Float("baseYawX", {-90, 90});
  baseYawY = record.Float("baseYawY", {-360, 360});
}
