#pragma once
// Between screen pixels and rect transforms. The camera is the one that maps
// the rect's canvas to the screen (Canvas::eventCamera); none means an
// overlay canvas, whose world coordinates are screen pixels.
#include <array>

#include "engine/core/Math.h"

namespace engine {

class Camera;
class GameObject;
class RectTransform;

class RectTransformUtility {
 public:
  static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& world);
  // Where the line of sight through the screen point meets the rect's plane;
  // false when it runs along the plane or the plane is behind the camera.
  static bool ScreenPointToWorldPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector3& world);
  // The same point in the rect's own space (relative to its pivot).
  static bool ScreenPointToLocalPointInRectangle(const RectTransform* rect, const Vector2& screenPoint,
                                                 const Camera* camera, Vector2& local);
  // Minimum edges inside, maximum edges outside (as Rect::Contains).
  static bool RectangleContainsScreenPoint(const RectTransform* rect, const Vector2& screenPoint,
                                           const Camera* camera);

  // The camera of the canvas the object is drawn by (none for an overlay or
  // an object outside any canvas).
  static Camera* EventCameraOf(const GameObject* object);
  // The rect's corners on the screen (bottom left, top left, top right,
  // bottom right) and their centre, through its own canvas's camera.
  static std::array<Vector2, 4> ScreenCorners(const RectTransform* rect);
  static Vector2 ScreenCenter(const RectTransform* rect);
};

}  // namespace engine
