#pragma once
// The static toolbox: objects made from templates and hung under parents,
// name search below a root, the root canvas and safe area, colour, layer and
// vector conversions.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AnyResource.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Hook.h"
#include "engine/core/Math.h"
#include "shell/TovUtilsGeometry.h"

// The plane-geometry operations come from TovUtilsGeometry.
namespace engine {
class Camera;
class Canvas;
class SkinnedMeshRenderer;
class Texture;
}

class TovUtils : public TovUtilsGeometry {
 public:
  // Loads resources in place of the engine's loader when it holds handlers
  // (every handler runs; the last one's answer counts). A handler may answer
  // a resource of any kind.
  static engine::Hook<engine::AnyResource(const std::string& path)> resourcesLoad;

  // The resource of kind T at path: the hook's answer when it holds
  // handlers (none when that is of another kind), else the engine's loader's.
  template <engine::ResourceType T>
  static std::shared_ptr<const T> ResourcesLoad(const std::string& path) {
    if (resourcesLoad.empty()) return engine::Resources::Load<T>(path);
    return resourcesLoad.Call(path).template As<T>();
  }
  // Replaces the hook's handlers; an empty function removes them.
  static void OverrideResourcesLoad(std::function<engine::AnyResource(const std::string& path)> func);

  // A copy of the template at path, at the scene root with the template's
  // own placement; none when there is no such template.
  static engine::GameObject* Instantiate(const std::string& path);
  // Under parent, keeping the template's local placement.
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent);
  static engine::GameObject* Instantiate(const std::string& path, engine::Transform* parent,
                                         const engine::Vector3& localPosition,
                                         const engine::Quaternion& localRotation, const engine::Vector3& localScale);

  // Makes child a child of parent, then sets its local position, rotation
  // and scale in that order; returns child.
  static engine::GameObject* AddChild(engine::GameObject* child, engine::Transform* parent,
                                      const engine::Vector3& localPosition, const engine::Quaternion& localRotation,
                                      const engine::Vector3& localScale);
  static engine::GameObject* AddChild(engine::GameObject* child, engine::Transform* parent);
  static engine::GameObject* CreateGameObject(const std::string& name, engine::Transform* parent);
  static engine::GameObject* CreateGameObject(const std::string& name, engine::Transform* parent,
                                              const engine::Vector3& localPosition,
                                              const engine::Quaternion& localRotation,
                                              const engine::Vector3& localScale);
  static engine::Transform* CreateTransform(const std::string& name, engine::Transform* parent);

  // The first direct child named exactly name; none when none or no parent.
  static engine::GameObject* FindGameObjectByName(const engine::GameObject* parent, std::string_view name);
  // The first descendant named name: direct children first, then each
  // child's subtree in sibling order; parent itself never matches.
  static engine::GameObject* FindGameObjectByNameInAllChildren(const engine::GameObject* parent,
                                                              std::string_view name);
  template <typename T>
  static T* FindComponent(const engine::GameObject* root, std::string_view name) {
    engine::GameObject* found = FindGameObjectByNameInAllChildren(root, name);
    return found ? found->GetComponent<T>() : nullptr;
  }

  // The canvas of the active object named "Canvas".
  static engine::Canvas* RootCanvas();
  // The safe area's insets as fractions of the screen.
  static float safeAreaLeft();
  static float safeAreaBottom();
  static float safeAreaRight();
  static float safeAreaTop();
  // What the camera sees, rendered once into a temporary w x h target with
  // a depth buffer (the camera's own target is restored), copied into a new
  // RGBA texture; none without a camera.
  static std::shared_ptr<engine::Texture> Snapshoot(engine::Camera* camera, int w, int h);
  // Every active renderer in root and below gets its object on that layer.
  static void SetAllRenderersLayer(engine::GameObject* root, const std::string& layerName);

  // Moves the first skinned-mesh renderer of newSkinObject (or below) under
  // newSkinObject's parent, rebinds its bones to the namesakes among
  // targetBones (bones without one are dropped; the root bone is kept when
  // it has none), destroys newSkinObject and returns the renderer.
  static engine::SkinnedMeshRenderer* Skin2Skeleton(engine::GameObject* newSkinObject,
                                                    const std::vector<engine::Transform*>& targetBones);

  // A mask with the bit of each named layer (modulo 32); an unknown name
  // sets bit 31.
  static int32_t NameToLayer(const std::vector<std::string>& layerNames);

  // Hue in degrees [0, 360) (-1 for black), saturation and value.
  static void RGB2HSV(const engine::Color& rgb, float& h, float& s, float& v);
  static engine::Color HSV2RGB(float h, float s, float v, float alpha);
  static std::vector<engine::Vector2> V3sToV2s(const std::vector<engine::Vector3>& points);
  static std::vector<engine::Vector3> V2sToV3s(const std::vector<engine::Vector2>& points);

 private:
  static const bool kResetRegistered;
};
