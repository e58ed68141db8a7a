#pragma once
// Installs the tween layer: the tween manager, run in step 8 of the frame.
namespace engine {

class Engine;

void InstallTween(Engine& engine);

}  // namespace engine
