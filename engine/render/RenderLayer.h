#pragma once
// Installs the render layer's settings (quality level, fog and skybox), the global
// shader keywords and the temporary render-texture pool.
namespace engine {

class Engine;

void InstallRender(Engine& engine);

}  // namespace engine
