#pragma once
// A camera preset, reached from the constants.
#include <cstdint>
#include <string>

#include "data/Table.h"
#include "data/tables/FollowingTargetType.h"
#include "engine/core/Math.h"

class CameraFollowingTemplate : public Table<CameraFollowingTemplate> {
 public:
  static constexpr std::string_view kTableName = "CameraFollowingTemplate";
  static constexpr size_t kColumns = 5;

  FollowingTargetType targetType = FollowingTargetType::None;
  engine::Vector3 following{0, 0, 0};  // offset of the camera from its target
  float baseYawX = 0;  // degrees about X
  float baseYawY = 0;  // degrees about Y

  void Read(TableRecord& record);
};
