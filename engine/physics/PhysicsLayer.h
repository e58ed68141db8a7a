#pragma once
// Installs the physics layer: colliders, rigid bodies and queries on Bullet.
namespace engine {

class Engine;

void InstallPhysics(Engine& engine);

}  // namespace engine
