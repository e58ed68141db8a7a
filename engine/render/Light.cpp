/*
 * Searches the root objects of the loaded scenes in order and gives the first enabled light found
 * under them.
 */
#include "engine/render/Light.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Light* Light::main() {
  Engine& engine = Engine::Current();
  auto first = [](GameObject* root) -> Light* {
    for (Light* light : root->GetComponentsInChildren<Light>())
      if (light->enabled()) return light;
    return nullptr;
  };
  for (const auto& scene : engine.scenes())
    for (GameObject* root : scene->rootObjects())
      if (Light* light = first(root)) return light;
  // The survivor scene comes last, so a light there is chosen only when no loaded scene has an
  // enabled one.
  for (GameObject* root : engine.survivorScene()->rootObjects())
    if (Light* light = first(root)) return light;
  return nullptr;
}

ENGINE_REGISTER_CLASS(Light, Behaviour) {
  c.Field("color", &Light::color);
  c.Field("intensity", &Light::intensity, {0, 8, 1});
}

}  // namespace engine
