#pragma once
// Installs the navigation layer: navigation meshes, agents and obstacles.
namespace engine {

class Engine;

void InstallNavigation(Engine& engine);

}  // namespace engine
