#pragma once
// The special skill of homing missiles, for every skill kind: from around
// the camera straight ahead (bombing), down from the sky (falling), or
// fanned out above the camera and curving in (trace).
#include <cstdint>

#include "combat/UniqueSkill.h"

namespace engine {
class Transform;
}

class UniqueSkillMissile : public UniqueSkill {
 public:
  // Rotates through the frame's targets, one shot each.
  int32_t mIndex = 0;

  void OnShoot() override;

  // A bombing launch point: the reference's position moved within the
  // frame's size (in hundredths) along its right and up directions.
  engine::Vector3 RandomOrigin(const engine::Transform* refTrans) const;
  // Uniform in [-range, range].
  static float RandomValue(float range);
};
