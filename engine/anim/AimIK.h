#pragma once
// Turns its transform so that `axis` of `aimTransform` (a muzzle below it,
// or the transform itself when none) points at the goal.
#include "engine/anim/IKSolver.h"

namespace engine {

class AimIK final : public IKSolver {
 public:
  Ref<Transform> aimTransform;  // none: this object's own transform
  Vector3 axis{0, 0, 1};        // in aimTransform's local space

 protected:
  Transform* aimed() const override;
  Vector3 aimAxis() const override { return axis; }
};

}  // namespace engine
