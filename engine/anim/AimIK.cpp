/*
 * Picks the transform to aim, falling back to the component's own when the reference yields null,
 * and registers both settings.
 */
#include "engine/anim/AimIK.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

Transform* AimIK::aimed() const {
  Transform* t = aimTransform.Get();
  return t ? t : transform();
}

ENGINE_REGISTER_CLASS(AimIK, IKSolver) {
  c.Field("aimTransform", &AimIK::aimTransform);
  c.Field("axis", &AimIK::axis);
}

}  // namespace engine
