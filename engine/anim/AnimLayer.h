#pragma once
// Installs the animation layer: animators with their solvers, and particle systems.
namespace engine {

class Engine;

void InstallAnimation(Engine& engine);

}  // namespace engine
