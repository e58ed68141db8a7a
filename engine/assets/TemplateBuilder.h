#pragma once
// Makes the live objects of a template.
#include "engine/assets/Template.h"

namespace engine {

class GameObject;

// Makes every object and component of the template outside any scene, reads
// their authored fields and resolves their references to the new objects.
// Creation hooks stay deferred: the caller places the tree and then runs
// GameObject::RunDeferredCreationHooks. Gives the root.
GameObject* BuildTemplate(const Template& source);

// Applies a node's rect fields (anchors, pivot, position, size) to its UI
// object's rect transform. Rect transforms belong to the UI layer, which
// installs this; without it the rect fields are not read.
using TemplateRectPlacer = void (*)(const TemplateNode& node, GameObject* object);
void SetTemplateRectPlacer(TemplateRectPlacer placer);

}  // namespace engine
