#include "shell/TovUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;
using engine::Transform;

GameObject* TovUtils::AddChild(GameObject* child, Transform* parent, const engine::Vector3& localPosition,
                               const engine::Quaternion& localRotation, const engine::Vector3& localScale) {
  if (!child) return nullptr;
  child->transform()->SetParent(parent, false);
  child->transform()->SetLocalPosition(localPosition);
  child->transform()->SetLocalRotation(localRotation);
  child->transform()->SetLocalScale(localScale);
  return child;
}

GameObject* TovUtils::AddChild(GameObject* child, Transform* parent) {
  return AddChild(child, parent, {0, 0, 0}, engine::IdentityRotation(), {1, 1, 1});
}

GameObject* TovUtils::CreateGameObject(const std::string& name, Transform* parent) {
  return AddChild(GameObject::Create(name), parent);
}

GameObject* TovUtils::CreateGameObject(const std::string& name, Transform* parent,
                                       const engine::Vector3& localPosition, const engine::Quaternion& localRotation,
                                       const engine::Vector3& localScale) {
  return AddChild(GameObject::Create(name), parent, localPosition, localRotation, localScale);
}

Transform* TovUtils::CreateTransform(const std::string& name, Transform* parent) {
  return CreateGameObject(name, parent)->transform();
}

GameObject* TovUtils::FindGameObjectByName(const GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  for (Transform* child : parent->transform()->children())
    if (child->gameObject()->name() == name) return child->gameObject();
  return nullptr;
}

GameObject* TovUtils::FindGameObjectByNameInAllChildren(const GameObject* parent, std::string_view name) {
  if (!parent) return nullptr;
  if (GameObject* direct = FindGameObjectByName(parent, name)) return direct;
  for (Transform* child : parent->transform()->children())
    if (GameObject* deeper = FindGameObjectByNameInAllChildren(child->gameObject(), name)) return deeper;
  return nullptr;
}

engine::Canvas* TovUtils::RootCanvas() {
  GameObject* root = GameObject::Find("Canvas");
  return root ? root->GetComponent<engine::Canvas>() : nullptr;
}

int32_t TovUtils::NameToLayer(const std::vector<std::string>& layerNames) {
  uint32_t mask = 0;
  for (const std::string& name : layerNames) {
    const int layer = engine::Layers::NameToLayer(name);
    // An unknown name (-1) lands on bit 31, as -1 modulo 32 would.
    const unsigned bit = layer < 0 ? 31u : static_cast<unsigned>(layer % 32);
    mask |= 1u << bit;
  }
  return static_cast<int32_t>(mask);
}

void TovUtils::RGB2HSV(const engine::Color& rgb, float& h, float& s, float& v) {
  const float max = std::max({rgb.r, rgb.g, rgb.b});
  const float min = std::min({rgb.r, rgb.g, rgb.b});
  v = max;
  if (max == 0) {
    s = 0;
    h = -1;
    return;
  }
  const float delta = max - min;
  s = delta / max;
  if (std::abs(delta) <= 0.001f)
    h = 0;
  else if (rgb.r == max)
    h = (rgb.g - rgb.b) / delta;
  else if (rgb.g == max)
    h = 2 + (rgb.b - rgb.r) / delta;
  else
    h = 4 + (rgb.r - rgb.g) / delta;
  h *= 60;
  if (h < 0) h += 360;
}

engine::Color TovUtils::HSV2RGB(float h, float s, float v, float alpha) {
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  if (s == 0) return {v, v, v, alpha};
  h = std::abs(h);
  if (!std::isfinite(h)) h = 0;
  const float whole = std::floor(h);
  h = std::fmod(whole, 360.0f) + (h - whole);
  h /= 60;
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  const float p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return {v, t, p, alpha};
    case 1: return {q, v, p, alpha};
    case 2: return {p, v, t, alpha};
    case 3: return {p, q, v, alpha};
    case 4: return {t, p, v, alpha};
    default: return {v, p, q, alpha};
  }
}

std::vector<engine::Vector2> TovUtils::V3sToV2s(const std::vector<engine::Vector3>& points) {
  std::vector<engine::Vector2> out;
  out.reserve(points.size());
  for (const auto& p : points) out.emplace_back(p.x, p.y);
  return out;
}

std::vector<engine::Vector3> TovUtils::V2sToV3s(const std::vector<engine::Vector2>& points) {
  std::vector<engine::Vector3> out;
  out.reserve(points.size());
  for (const auto& p : points) out.emplace_back(p.x, p.y, 0);
  return out;
}
