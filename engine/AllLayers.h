#pragma once
// Installs every engine layer's services, in one call, for the programs that
// make an engine: the desktop edition, the test harness and the benchmarks.
namespace engine {

class Engine;

void InstallAllLayers(Engine& engine);

}  // namespace engine
