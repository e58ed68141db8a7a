#include "data/tables/CameraFollowingTemplate.h"

void CameraFollowingTemplate::Read(TableRecord& record) {
  targetType = record.Enum<FollowingTargetType>("targetType");
  following = record.Vector("following");
  baseYawX = record.Float("baseYawX");
  baseYawY = record.Float("baseYawY");
}
