#pragma once
// The test harness's composition root: every engine layer installed into a
// new engine, as the desktop edition does.
#include <memory>

#include "engine/core/Engine.h"

namespace testsupport {

void InstallEngineLayers(engine::Engine& engine);
// A new engine with every layer installed.
std::unique_ptr<engine::Engine> MakeEngine(engine::EngineConfig config = {});

}  // namespace testsupport
