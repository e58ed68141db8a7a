#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/render/Rasterizer.h"
#include "engine/render/RenderTexture.h"

namespace engine {
namespace {

const char* const kMainCameraTag = "MainCamera";

// Every enabled camera on an active object, in hierarchy order over the
// loaded scenes, then the survivors. Walking the scenes (rather than keeping
// a list filled by enable hooks) lets a scene's creation hooks find a camera
// whose own hooks have not run yet.
std::vector<Camera*> CamerasInScenes() {
  Engine& engine = Engine::Current();
  std::vector<Camera*> out;
  auto collect = [&out](GameObject* root) {
    for (Camera* c : root->GetComponentsInChildren<Camera>())
      if (c->enabled()) out.push_back(c);
  };
  for (const auto& scene : engine.scenes())
    for (GameObject* root : scene->rootObjects()) collect(root);
  for (GameObject* root : engine.survivorScene()->rootObjects()) collect(root);
  return out;
}

// Every camera component made and not yet freed, in creation order.
std::vector<Camera*>& AllCameraComponents() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// Where an object comes in hierarchy order: its scene's place among the
// loaded scenes (the survivors last), then the sibling index of each
// ancestor from its root down. Empty for an object in no loaded scene.
std::vector<size_t> HierarchyKey(const GameObject* object) {
  Engine& engine = Engine::Current();
  const auto& scenes = engine.scenes();
  size_t scene = 0;
  while (scene < scenes.size() && scenes[scene].get() != object->scene()) ++scene;
  if (scene == scenes.size() && object->scene() != engine.survivorScene()) return {};
  std::vector<size_t> key;
  for (const Transform* t = object->transform(); t; t = t->parent()) key.push_back(static_cast<size_t>(t->GetSiblingIndex()));
  key.push_back(scene);
  std::reverse(key.begin(), key.end());
  return key;
}

// Keeps a perspective divide finite for points in the camera's plane.
float SafeW(float w) {
  constexpr float kMin = 1e-7f;
  return std::abs(w) < kMin ? std::copysign(kMin, w) : w;
}

}  // namespace

Camera::Camera() { AllCameraComponents().push_back(this); }

Camera::~Camera() { std::erase(AllCameraComponents(), this); }

Camera* Camera::main() {
  // Any change that could alter the answer (a camera made or destroyed,
  // enabled or disabled, re-tagged, moved in the hierarchy) changes the
  // hierarchy version; a released camera also does, so the cached pointer is
  // never stale while the version holds.
  static uint64_t cachedVersion = ~uint64_t{0};
  static Camera* cached = nullptr;
  if (cachedVersion == ObjectTable::hierarchyVersion()) return cached;
  cached = nullptr;
  std::vector<size_t> cachedKey;
  for (Camera* c : AllCameraComponents()) {
    if (!c->alive() || !c->enabled() || !c->gameObject()->activeInHierarchy() || !c->CompareTag(kMainCameraTag))
      continue;
    std::vector<size_t> key = HierarchyKey(c->gameObject());
    if (key.empty() || (cached && !(key < cachedKey))) continue;
    cached = c;
    cachedKey = std::move(key);
  }
  cachedVersion = ObjectTable::hierarchyVersion();
  return cached;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out = CamerasInScenes();
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

void Camera::Render() {
  Rasterizer::Render(*this);
}

Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
  const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
  const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
  return Rect::MinMax(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4 Camera::cameraToWorldMatrix() const {
  return glm::translate(Matrix4(1.0f), transform()->position()) * glm::mat4_cast(transform()->rotation());
}

Matrix4 Camera::worldToCameraMatrix() const { return glm::inverse(cameraToWorldMatrix()); }

Matrix4 Camera::projectionMatrix() const {
  if (orthographic) {
    const float h = orthographicSize, w = orthographicSize * aspect();
    return glm::orthoLH_NO(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  return WorldToViewportPoint(world, transform()->position(), transform()->rotation());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world, const Vector3& position, const Quaternion& rotation) const {
  const Matrix4 cameraToWorld = glm::translate(Matrix4(1.0f), position) * glm::mat4_cast(rotation);
  const Vector4 local = glm::inverse(cameraToWorld) * Vector4(world, 1);
  const Vector4 clip = projectionMatrix() * local;
  const float w = SafeW(clip.w);
  return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  // Unproject onto the near plane, then move along the view to the depth:
  // through the camera's position for a perspective, straight for an
  // orthographic projection.
  const Vector4 ndc(viewport.x * 2 - 1, viewport.y * 2 - 1, -1, 1);
  Vector4 nearPoint = glm::inverse(projectionMatrix()) * ndc;
  nearPoint /= SafeW(nearPoint.w);
  Vector3 local;
  if (orthographic)
    local = {nearPoint.x, nearPoint.y, viewport.z};
  else
    local = Vector3(nearPoint) * (viewport.z / SafeW(nearPoint.z));
  return Vector3(cameraToWorldMatrix() * Vector4(local, 1));
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
  const Rect r = pixelRect();
  return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
  const Rect r = pixelRect();
  return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
  const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
  const Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, farClipPlane});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

ENGINE_REGISTER_CLASS(Camera, Behaviour) {
  // Below 180 degrees, where the view's tangent stays finite.
  c.Field("fieldOfView", &Camera::fieldOfView, {1, 179, 60});
  // Ranges apart, so the near plane always lies before the far one.
  c.Field("nearClipPlane", &Camera::nearClipPlane, {0.01f, 10, 0.3f});
  c.Field("farClipPlane", &Camera::farClipPlane, {20, 100000, 1000});
  c.Field("depth", &Camera::depth, {-1000, 1000});
  c.Field("orthographic", &Camera::orthographic);
  c.Field("orthographicSize", &Camera::orthographicSize, {0.01f, 10000, 5});
  c.Field("rendersDepthTexture", &Camera::rendersDepthTexture);
  c.Field("rect", &Camera::rect);
  c.Field("backgroundColor", &Camera::backgroundColor);
  c.Field("cullingMask", &Camera::cullingMask, {INT32_MIN, INT32_MAX, -1});
}

}  // namespace engine
