/*
 * Registers a NavigationServer with the engine that the caller passes in.
 */
#include "engine/nav/NavLayer.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

void InstallNavigation(Engine& engine) { engine.Install<NavigationServer>(); }

}  // namespace engine
