/*
 * Runs the nine layer installers on one engine in a fixed sequence: platform and assets first,
 * then rendering, tweens and UI, then audio, physics, navigation and, last, animation with its
 * particles.
 */
#include "engine/AllLayers.h"

#include "engine/anim/AnimLayer.h"
#include "engine/assets/AssetsLayer.h"
#include "engine/audio/AudioLayer.h"
#include "engine/nav/NavLayer.h"
#include "engine/physics/PhysicsLayer.h"
#include "engine/platform/PlatformLayer.h"
#include "engine/render/RenderLayer.h"
#include "engine/tween/TweenLayer.h"
#include "engine/ui/UILayer.h"

namespace engine {

void InstallAllLayers(Engine& engine) {
  InstallPlatform(engine);
  InstallAssets(engine);
  InstallRender(engine);
  InstallTween(engine);
  InstallUI(engine);
  InstallAudio(engine);
  InstallPhysics(engine);
  InstallNavigation(engine);
  InstallAnimation(engine);
}

}  // namespace engine
