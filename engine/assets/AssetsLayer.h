#pragma once
// Installs the asset layer: the resource cache, the template warnings, and
// templates as the engine's scenes ("Scenes/<name>").
namespace engine {

class Engine;

void InstallAssets(Engine& engine);

}  // namespace engine
