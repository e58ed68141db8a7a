/*
 * Registers LookAtIK with IKSolver as its base, adding no fields.
 */
#include "engine/anim/LookAtIK.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(LookAtIK, IKSolver) {}

}  // namespace engine
