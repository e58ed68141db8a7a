/*
 * Builds a template under a temporary container, moves the container's children into the active
 * scene as roots, then runs their creation hooks once all of them are in place.
 */
#include "engine/assets/TemplateScene.h"

#include "engine/assets/Template.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

bool BuildTemplateScene(const std::string& name) {
  const std::shared_ptr<const Template> source = Resources::Load<Template>("Scenes/" + name);
  if (!source) return false;
  if (!source->root().components.empty())
    Log::Warning("scene template '{}': the root is only a container; its components are dropped", source->path());
  GameObject* container = BuildTemplate(*source);
  Scene* scene = SceneManager::GetActiveScene();
  // A copy, since SetParent takes each root out of the container's own child list during the loop.
  const std::vector<Transform*> roots = container->transform()->children();
  for (Transform* root : roots) {
    root->SetParent(nullptr, false);
    root->gameObject()->MoveRootToScene(scene);
  }
  // Nothing in the container has woken, so it goes without hooks.
  DestroyImmediate(container);
  // A hook may destroy a later root, hence the alive check.
  for (Transform* root : roots)
    if (root->alive()) root->gameObject()->RunDeferredCreationHooks();
  return true;
}

}  // namespace engine
