#pragma once
// The base of the aim and look-at solvers: each frame, after the animators,
// it turns its own transform so that an axis points at the goal, blended
// with the unsolved rotation by `weight`.
//
// Nothing here poses the transform between frames, so a solver keeps the
// rotation it found before it solved and starts from that again: unless
// someone else turned the transform since, weight 0.5 stays half way
// instead of creeping onto the goal frame after frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class IKSolver : public Behaviour {
 public:
  Ref<Transform> target;                 // the goal when set
  Vector3 targetPosition{0, 0, 0};       // the goal (world) while no target is set
  float weight = 1;                      // 0 leaves the rotation alone, 1 aims fully

  Vector3 goal() const;

  void Awake() override;

 protected:
  IKSolver() = default;
  // The transform whose axis should point at the goal, and that axis in its
  // local space.
  virtual Transform* aimed() const = 0;
  virtual Vector3 aimAxis() const = 0;

 private:
  friend class AnimationServer;
  void Solve();

  Quaternion unsolved_ = IdentityRotation();  // local rotation before the last solve
  Quaternion solved_ = IdentityRotation();    // local rotation the last solve left
  bool hasSolved_ = false;
};

}  // namespace engine
