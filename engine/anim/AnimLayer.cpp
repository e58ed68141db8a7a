/*
 * Installs two services on the given engine, the animation server before the particle server.
 */
#include "engine/anim/AnimLayer.h"

#include "engine/anim/AnimationServer.h"
#include "engine/anim/ParticleServer.h"
#include "engine/core/Engine.h"

namespace engine {

void InstallAnimation(Engine& engine) {
  engine.Install<AnimationServer>();
  engine.Install<ParticleServer>();
}

}  // namespace engine
