/*
 * Installs the tween manager as a service of the given engine.
 */
#include "engine/tween/TweenLayer.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenManager.h"

namespace engine {

void InstallTween(Engine& engine) { engine.Install<TweenManager>(); }

}  // namespace engine
