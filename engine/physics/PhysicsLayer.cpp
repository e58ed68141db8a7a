/*
 * Gives an engine its own PhysicsWorld, which PhysicsWorld::Current() finds while that engine is
 * current.
 */
#include "engine/physics/PhysicsLayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void InstallPhysics(Engine& engine) { engine.Install<PhysicsWorld>(); }

}  // namespace engine
