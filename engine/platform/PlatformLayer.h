#pragma once
// Installs the platform's services: the persistent stores (in the engine
// config's persistent data folder), the device, the native bridge and HTTP.
namespace engine {

class Engine;

void InstallPlatform(Engine& engine);

}  // namespace engine
