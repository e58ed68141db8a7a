/*
 * Turns a transform in repeated corrections until an axis meets the goal, then blends from the
 * starting rotation by weight. Awake registers the solver with the AnimationServer. Solve first
 * takes back its own last result and finally records the new one, so its calls depend on each
 * other through the stored rotations.
 */
#include "engine/anim/IKSolver.h"

#include "engine/anim/AnimationServer.h"
#include "engine/core/ClassRegistry.h"

namespace engine {
namespace {

// A few passes settle an aimed point that sits off the turning transform's
// pivot (a muzzle in front of a gun's centre).
constexpr int kPasses = 4;

}  // namespace

Vector3 IKSolver::goal() const {
  const Transform* t = target.Get();
  return t ? t->position() : targetPosition;
}

void IKSolver::Awake() { AnimationServer::Current().Add(this); }

void IKSolver::Solve() {
  Transform* own = transform();
  // The comparison is exact: after any outside turn, the current rotation becomes the new start.
  // Without the undo, weight 0.5 toward a goal 90 degrees away would give 45, then 67.5.
  if (hasSolved_ && own->localRotation() == solved_) own->SetLocalRotation(unsolved_);
  unsolved_ = own->localRotation();
  const float w = Clamp01(weight);
  const Transform* aim = aimed();
  if (w > 0 && aim) {
    const Quaternion start = own->rotation();
    const Vector3 to = goal();
    for (int pass = 0; pass < kPasses; ++pass) {
      // Read again in each pass, because turning `own` can also move and turn the aimed transform.
      const Vector3 current = aim->TransformDirection(aimAxis());
      const Vector3 wanted = to - aim->position();
      // A zero axis or a goal lying on the aimed point has no direction, and normalizing it would
      // divide by zero.
      if (glm::dot(current, current) < 1e-12f || glm::dot(wanted, wanted) < 1e-12f) break;
      const Quaternion turn(glm::normalize(current), glm::normalize(wanted));
      own->SetRotation(turn * own->rotation());
    }
    own->SetRotation(glm::slerp(start, own->rotation(), w));
  }
  solved_ = own->localRotation();
  hasSolved_ = true;
}

ENGINE_REGISTER_CLASS(IKSolver, Behaviour) {
  c.Field("target", &IKSolver::target);
  c.Field("targetPosition", &IKSolver::targetPosition);
  c.Field("weight", &IKSolver::weight, {0, 1, 1});
}

}  // namespace engine
