#include "support/EngineLayers.h"

#include "engine/anim/AnimLayer.h"
#include "engine/assets/AssetsLayer.h"
#include "engine/audio/AudioLayer.h"
#include "engine/nav/NavLayer.h"
#include "engine/platform/PlatformLayer.h"
#include "engine/render/RenderLayer.h"
#include "engine/tween/TweenLayer.h"
#include "engine/ui/UILayer.h"

namespace testsupport {

void InstallEngineLayers(engine::Engine& engine) {
  engine::InstallPlatform(engine);
  engine::InstallAssets(engine);
  engine::InstallRender(engine);
  engine::InstallTween(engine);
  engine::InstallUI(engine);
  engine::InstallAudio(engine);
  engine::InstallNavigation(engine);
  engine::InstallAnimation(engine);
}

std::unique_ptr<engine::Engine> MakeEngine(engine::EngineConfig config) {
  auto engine = std::make_unique<engine::Engine>(std::move(config));
  InstallEngineLayers(*engine);
  return engine;
}

}  // namespace testsupport
