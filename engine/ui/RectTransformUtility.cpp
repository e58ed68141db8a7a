/*
 * Converts between screen pixels and a rect's plane by casting a ray. The containment test builds
 * on the local point, which builds on the world point, so a ray that misses the plane makes all
 * three return false. The camera passed in must be the one that shows the rect's canvas;
 * ScreenCorners and ScreenCenter look it up themselves through EventCameraOf.
 */
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& world) {
  if (!camera) return {world.x, world.y};
  return Vector2(camera->WorldToScreenPoint(world));
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& world) {
  if (!rect) return false;
  // An overlay is seen straight along +z.
  const Ray ray = camera ? camera->ScreenPointToRay(Vector3(screenPoint, 0))
                         : Ray(Vector3(screenPoint, -1000), Vector3(0, 0, 1));
  const Vector3 normal = rect->rotation() * Vector3(0, 0, 1);
  const float facing = glm::dot(ray.direction, normal);
  // A ray almost parallel to the plane has no usable meeting point, and dividing by this value
  // would blow up.
  if (std::abs(facing) < 1e-6f) return false;
  // An overlay ray starts at z -1000, so it meets an unrotated rect at z 0 after a distance of
  // 1000.
  const float distance = glm::dot(rect->position() - ray.origin, normal) / facing;
  // Without a camera a negative distance still counts, since an overlay rect may lie at any depth.
  if (camera && distance < 0) return false;
  world = ray.GetPoint(distance);
  return true;
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& local) {
  Vector3 world;
  if (!ScreenPointToWorldPointInRectangle(rect, screenPoint, camera, world)) return false;
  local = Vector2(rect->InverseTransformPoint(world));
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  // The local point is set only when the first test succeeds, so the order matters.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect->rect().Contains(local);
}

Camera* RectTransformUtility::EventCameraOf(const GameObject* object) {
  Canvas* canvas = Canvas::Of(object);
  return canvas ? canvas->eventCamera() : nullptr;
}

std::array<Vector2, 4> RectTransformUtility::ScreenCorners(const RectTransform* rect) {
  const Camera* camera = EventCameraOf(rect->gameObject());
  const std::array<Vector3, 4> world = rect->GetWorldCorners();
  std::array<Vector2, 4> out;
  for (size_t i = 0; i < 4; ++i) out[i] = WorldToScreenPoint(camera, world[i]);
  return out;
}

Vector2 RectTransformUtility::ScreenCenter(const RectTransform* rect) {
  const std::array<Vector2, 4> c = ScreenCorners(rect);
  return (c[0] + c[1] + c[2] + c[3]) * 0.25f;
}

}  // namespace engine
