#pragma once
// The static toolbox: objects made from templates and hung under parents,
// name search below a root, the root canvas and safe area, colour, layer and
// vector conversions.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "shell/TovUtilsGeometry.h"

namespace engine {
class Canvas;
}

// The plane-geometry operations come from TovUtilsGeometry.
class TovUtils : public TovUtilsGeometry {
 public:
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

  // The canvas of the active object named "Canvas", the root of every
  // scene's UI; none when the scene shows no UI.
  static engine::Canvas* RootCanvas();

  // A mask with the bit of each named layer (modulo 32); an unknown name
  // sets bit 31.
  static int32_t NameToLayer(const std::vector<std::string>& layerNames);

  // Hue in degrees [0, 360) (-1 for black), saturation and value.
  static void RGB2HSV(const engine::Color& rgb, float& h, float& s, float& v);
  static engine::Color HSV2RGB(float h, float s, float v, float alpha);
  static std::vector<engine::Vector2> V3sToV2s(const std::vector<engine::Vector3>& points);
  static std::vector<engine::Vector3> V2sToV3s(const std::vector<engine::Vector2>& points);
};
