#pragma once
// Scenes are templates: scene N is the template "Scenes/N", whose root is a
// container; the root's children become the scene's root objects, in order.
// The asset layer installs this as the engine's scene builder.
#include <string>

namespace engine {

// Makes scene `name`'s objects in the active scene and runs their creation
// hooks; false when there is no such template.
bool BuildTemplateScene(const std::string& name);

}  // namespace engine
