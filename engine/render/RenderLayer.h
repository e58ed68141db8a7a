#pragma once
// Installs the render layer's settings: quality level, fog and skybox.
namespace engine {

class Engine;

void InstallRender(Engine& engine);

}  // namespace engine
