#pragma once
// Installs the physics layer: the world of colliders and rigid bodies.
namespace engine {

class Engine;

void InstallPhysics(Engine& engine);

}  // namespace engine
