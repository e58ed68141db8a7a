/*
 * Makes an engine from its config and installs the layers before handing it over, so callers get
 * it complete.
 */
#include "support/EngineLayers.h"

#include "engine/AllLayers.h"

namespace testsupport {

void InstallEngineLayers(engine::Engine& engine) {
  engine::InstallAllLayers(engine);
}

std::unique_ptr<engine::Engine> MakeEngine(engine::EngineConfig config) {
  auto engine = std::make_unique<engine::Engine>(std::move(config));
  InstallEngineLayers(*engine);
  return engine;
}

}  // namespace testsupport
