#pragma once
// Installs the UI layer: rect transforms for UI objects (and their template
// fields), input and the event system (step 4), canvas placement and layout
// (step 10).
namespace engine {

class Engine;

void InstallUI(Engine& engine);

}  // namespace engine
