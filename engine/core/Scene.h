#pragma once
// Scenes: named sets of root objects. A load takes effect at the end of the
// frame in which it was asked; a single load destroys every object that does
// not survive loads, then makes the new scene's objects.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

class Scene {
 public:
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  // Root objects in creation order (sibling order of the roots).
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  std::string name_;
  std::vector<GameObject*> roots_;
  bool loaded_ = false;
};

class SceneManager {
 public:
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene* GetActiveScene();
  static void SetActiveScene(Scene* scene);
  static Scene* GetSceneByName(std::string_view name);
  // Loaded scenes in load order (the survivors' scene is not counted).
  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Event<Scene*, LoadSceneMode>& sceneLoaded();

  // Makes a scene's objects by name, with that scene active; returns false
  // when no scene of that name exists. The asset layer installs it.
  using Builder = std::function<bool(const std::string& name)>;
  static void SetBuilder(Builder builder);
};

}  // namespace engine
