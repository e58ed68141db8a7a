/*
 * Builds scene objects from templates or from nothing, searches and rearranges the object tree,
 * and converts colours, layers and vectors. Template loading goes through the resourcesLoad hook
 * when it has handlers and through the engine's loader otherwise; that hook is the only state
 * shared between calls, and a process reset clears it. The placing overloads all end in the
 * five-argument AddChild, so a change there reaches each of them. Null objects passed in, and
 * templates that cannot be had, mostly come back as null rather than stopping the caller.
 */
#include "shell/TovUtils.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"

using engine::GameObject;
using engine::Transform;

engine::Hook<engine::AnyResource(const std::string& path)> TovUtils::resourcesLoad;
// Defined after the hook, so the hook exists by the time its reset is registered.
const bool TovUtils::kResetRegistered = engine::Engine::AddProcessReset([] { resourcesLoad.Clear(); });

void TovUtils::OverrideResourcesLoad(std::function<engine::AnyResource(const std::string& path)> func) {
  resourcesLoad.Set(std::move(func));
}

namespace {

// The resources' own load says once why a template cannot be had (missing,
// not a file, broken); a load hook's answer that is no template is said here.
std::shared_ptr<const engine::Template> Source(const std::string& path) {
  if (TovUtils::resourcesLoad.empty()) return engine::Resources::Load<engine::Template>(path);
  std::shared_ptr<const engine::Template> source = TovUtils::ResourcesLoad<engine::Template>(path);
  if (!source) engine::Log::Error("cannot instantiate '{}': no template there", path);
  return source;
}

}  // namespace

GameObject* TovUtils::Instantiate(const std::string& path) {
  const std::shared_ptr<const engine::Template> source = Source(path);
  return source ? engine::Instantiate(*source) : nullptr;
}

GameObject* TovUtils::Instantiate(const std::string& path, Transform* parent) {
  const std::shared_ptr<const engine::Template> source = Source(path);
  return source ? engine::Instantiate(*source, parent) : nullptr;
}

GameObject* TovUtils::Instantiate(const std::string& path, Transform* parent, const engine::Vector3& localPosition,
                                  const engine::Quaternion& localRotation, const engine::Vector3& localScale) {
  // Made at the scene root first and then moved, so the template's own placement is replaced by
  // the three values given.
  GameObject* made = Instantiate(path);
  return made ? AddChild(made, parent, localPosition, localRotation, localScale) : nullptr;
}

engine::Canvas* TovUtils::RootCanvas() {
  GameObject* canvas = GameObject::Find("Canvas");
  // Only the object itself is asked, so a Canvas component on one of its children is not found.
  return canvas ? canvas->GetComponent<engine::Canvas>() : nullptr;
}

float TovUtils::safeAreaLeft() { return engine::Screen::safeArea().x / static_cast<float>(engine::Screen::width()); }
float TovUtils::safeAreaBottom() {
  return engine::Screen::safeArea().y / static_cast<float>(engine::Screen::height());
}
float TovUtils::safeAreaRight() {
  const engine::Rect a = engine::Screen::safeArea();
  // With a screen 1000 wide and a safe area from x = 50 with width 900, the right inset is 1 - 950
  // / 1000 = 0.05.
  return 1 - (a.x + a.width) / static_cast<float>(engine::Screen::width());
}
float TovUtils::safeAreaTop() {
  const engine::Rect a = engine::Screen::safeArea();
  // The rectangle's y counts from the bottom edge, so the top inset is what remains above y +
  // height.
  return 1 - (a.y + a.height) / static_cast<float>(engine::Screen::height());
}

void TovUtils::SetAllRenderersLayer(GameObject* root, const std::string& layerName) {
  if (!root) return;
  const int layer = engine::Layers::NameToLayer(layerName);
  // Objects without a renderer, or with a disabled one, keep their layer.
  for (engine::Renderer* r : root->GetComponentsInChildren<engine::Renderer>())
    if (r->enabled()) r->gameObject()->SetLayer(layer);
}

GameObject* TovUtils::AddChild(GameObject* child, Transform* parent, const engine::Vector3& localPosition,
                               const engine::Quaternion& localRotation, const engine::Vector3& localScale) {
  if (!child) return nullptr;
  // The parent comes first because the three values set next are relative to it.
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
  // A direct child wins over a deeper namesake that comes earlier. Below that level the search
  // goes depth first: with children A and C, a match at A/B/X is returned before one at C/X.
  if (GameObject* direct = FindGameObjectByName(parent, name)) return direct;
  for (Transform* child : parent->transform()->children())
    if (GameObject* deeper = FindGameObjectByNameInAllChildren(child->gameObject(), name)) return deeper;
  return nullptr;
}

std::shared_ptr<engine::Texture> TovUtils::Snapshoot(engine::Camera* camera, int w, int h) {
  if (!camera) return nullptr;
  auto target = engine::RenderTexture::GetTemporary(w, h, 24, engine::TextureFormat::RGBA32);
  // Moved aside so it can be put back after the render; otherwise the camera would go on drawing
  // into the temporary target.
  std::shared_ptr<engine::RenderTexture> own = std::move(camera->targetTexture);
  camera->targetTexture = target;
  camera->Render();
  camera->targetTexture = std::move(own);
  // Sized from the target rather than from w and h, so the size agrees with the pixels copied
  // next.
  auto shot = std::make_shared<engine::Texture>(target->width(), target->height(), engine::TextureFormat::RGBA32);
  // The copy has to precede the release, after which the temporary target may be handed out again.
  shot->pixels() = target->pixels();
  engine::RenderTexture::ReleaseTemporary(target);
  return shot;
}

engine::SkinnedMeshRenderer* TovUtils::Skin2Skeleton(GameObject* newSkinObject,
                                                     const std::vector<Transform*>& targetBones) {
  if (!newSkinObject) return nullptr;
  auto* renderer = newSkinObject->GetComponentInChildren<engine::SkinnedMeshRenderer>(true);
  if (!renderer) return nullptr;
  // Matches by exact name; the first target wins among duplicates, and null entries on either side
  // are passed over.
  auto namesake = [&targetBones](const Transform* bone) -> Transform* {
    if (!bone) return nullptr;
    for (Transform* target : targetBones)
      if (target && target->name() == bone->name()) return target;
    return nullptr;
  };
  // A renderer below newSkinObject has to leave it before the Destroy at the end, which takes the
  // remaining children along.
  renderer->transform()->SetParent(newSkinObject->transform()->parent());
  std::vector<engine::Ref<Transform>> rebound;
  // The matches keep their order. An empty entry or a bone without a namesake adds nothing, so the
  // new list may be shorter.
  for (const engine::Ref<Transform>& bone : renderer->bones)
    if (Transform* target = namesake(bone.Get())) rebound.emplace_back(target);
  renderer->bones = std::move(rebound);
  if (Transform* root = namesake(renderer->rootBone.Get())) renderer->rootBone = root;
  engine::Destroy(newSkinObject);
  return renderer;
}

int32_t TovUtils::NameToLayer(const std::vector<std::string>& layerNames) {
  // Unsigned, so that setting bit 31 is well defined. Layers 0 and 5 give 1 | 32 = 33, and an
  // empty list gives 0.
  uint32_t mask = 0;
  for (const std::string& name : layerNames) {
    const int layer = engine::Layers::NameToLayer(name);
    // An unknown name (-1) lands on bit 31, as -1 modulo 32 would.
    const unsigned bit = layer < 0 ? 31u : static_cast<unsigned>(layer % 32);
    mask |= 1u << bit;
  }
  // With bit 31 set the result is negative; a single unknown name gives -2147483648.
  return static_cast<int32_t>(mask);
}

void TovUtils::RGB2HSV(const engine::Color& rgb, float& h, float& s, float& v) {
  const float max = std::max({rgb.r, rgb.g, rgb.b});
  const float min = std::min({rgb.r, rgb.g, rgb.b});
  v = max;
  // Handled first because the saturation below divides by max.
  if (max == 0) {
    s = 0;
    h = -1;
    return;
  }
  const float delta = max - min;
  s = delta / max;
  // Nearly grey colours get hue 0, which avoids dividing by a tiny delta, but keep their small
  // saturation. Otherwise the largest channel picks the base: red 0, green 2, blue 4, in units of
  // 60 degrees, with ties going to red, then green.
  if (std::abs(delta) <= 0.001f)
    h = 0;
  else if (rgb.r == max)
    h = (rgb.g - rgb.b) / delta;
  else if (rgb.g == max)
    h = 2 + (rgb.b - rgb.r) / delta;
  else
    h = 4 + (rgb.r - rgb.g) / delta;
  h *= 60;
  // Only the red branch can go below zero: (1, 0, 0.5) gives -0.5, then -30 degrees, then 330.
  if (h < 0) h += 360;
}

engine::Color TovUtils::HSV2RGB(float h, float s, float v, float alpha) {
  s = std::clamp(s, 0.0f, 1.0f);
  v = std::clamp(v, 0.0f, 1.0f);
  // Grey needs no hue, so the -1 that RGB2HSV gives for black is harmless here, its saturation
  // being 0.
  if (s == 0) return {v, v, v, alpha};
  // The sign is dropped, so -30 is read as 30 and not as 330.
  h = std::abs(h);
  // An infinite or NaN hue counts as 0, since the conversion to int below needs a finite number.
  if (!std::isfinite(h)) h = 0;
  const float whole = std::floor(h);
  // Wraps the whole degrees and adds the fraction back: 750.5 becomes 30 + 0.5 = 30.5.
  h = std::fmod(whole, 360.0f) + (h - whole);
  h /= 60;
  const int sector = static_cast<int>(std::floor(h)) % 6;
  // f is the position within the 60-degree sector; q falls and t rises with it, while p is the
  // lowest channel. For h = 90 and s = v = 1, the sector is 1 and f is 0.5, so p = 0, q = 0.5 and
  // the colour is (0.5, 1, 0).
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
  // z is dropped, so going through V2sToV3s afterwards returns the points with z = 0.
  for (const auto& p : points) out.emplace_back(p.x, p.y);
  return out;
}

std::vector<engine::Vector3> TovUtils::V2sToV3s(const std::vector<engine::Vector2>& points) {
  std::vector<engine::Vector3> out;
  out.reserve(points.size());
  for (const auto& p : points) out.emplace_back(p.x, p.y, 0);
  return out;
}
