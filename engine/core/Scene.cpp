/*
 * Forwards each scene request to the current Engine, which holds the scene list, the active scene,
 * the load event and the builder, so these static functions keep no state.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

namespace engine {

void SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  Engine::Current().RequestSceneLoad(name, mode);
}

Scene* SceneManager::GetActiveScene() { return Engine::Current().activeScene(); }
void SceneManager::SetActiveScene(Scene* scene) { Engine::Current().SetActiveScene(scene); }
Scene* SceneManager::GetSceneByName(std::string_view name) { return Engine::Current().FindScene(name); }
int SceneManager::sceneCount() { return static_cast<int>(Engine::Current().scenes().size()); }
Scene* SceneManager::GetSceneAt(int index) {
  const auto& scenes = Engine::Current().scenes();
  // An index outside the list, such as 2 with two scenes loaded, gives null instead of throwing.
  if (index < 0 || index >= static_cast<int>(scenes.size())) return nullptr;
  return scenes[static_cast<size_t>(index)].get();
}
Event<Scene*, LoadSceneMode>& SceneManager::sceneLoaded() { return Engine::Current().sceneLoaded(); }
void SceneManager::SetBuilder(Builder builder) { Engine::Current().SetSceneBuilder(std::move(builder)); }

}  // namespace engine
