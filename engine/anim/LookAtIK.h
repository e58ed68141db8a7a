#pragma once
// Turns its transform's forward toward the goal (a head following a target).
#include "engine/anim/IKSolver.h"

namespace engine {

class LookAtIK final : public IKSolver {
 protected:
  Transform* aimed() const override { return transform(); }
  Vector3 aimAxis() const override { return kForward; }
};

}  // namespace engine
