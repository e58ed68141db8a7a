#pragma once
// A camera: a perspective or orthographic projection from its transform onto
// its viewport on the screen, or on its target texture when it has one.
// Render draws what it sees into the target texture (see Rasterizer); game
// code also projects points and casts rays through it.
//
// Spaces, in the world's conventions (left-handed, y up):
//  - camera space: x right, y up, z forward along the camera (the depth);
//  - viewport: (0, 0) at the bottom left of the camera's rect, (1, 1) at
//    the top right;
//  - screen: pixels of the device's screen, origin at the bottom left.
// A projected point's z is its depth in world units. The transform's scale
// does not affect the projection.
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/Rect.h"

namespace engine {

class RenderTexture;

class Camera final : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  float depth = 0;  // cameras render in increasing depth
  bool orthographic = false;
  float orthographicSize = 5;  // half the viewport's height in world units
  Rect rect{0, 0, 1, 1};       // normalised viewport on the screen
  bool rendersDepthTexture = false;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1};  // where nothing is drawn, without a skybox
  int cullingMask = -1;                          // the layers it sees, bit n for layer n
  // None: the screen (nothing is drawn there).
  std::shared_ptr<RenderTexture> targetTexture;

  Camera();
  ~Camera() override;

  // The first enabled camera on an active object tagged "MainCamera" in
  // the loaded scenes (hierarchy order), or none. Constant time while the
  // hierarchy is unchanged; after a change, proportional to the cameras
  // that exist (not to the objects).
  static Camera* main();
  // Every enabled camera on an active object, by depth, then hierarchy
  // order. Walks every object of the loaded scenes.
  static std::vector<Camera*> allCameras();

  // Draws what the camera sees into its target texture; without one,
  // nothing happens.
  void Render();

  // The viewport in pixels of the target texture, or of the screen (rect
  // clamped to it).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Camera space from world space, and clip space from camera space: their
  // product takes a world point to clip coordinates (x, y, z in [-w, w]).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 cameraToWorldMatrix() const;
  Matrix4 projectionMatrix() const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // As the camera would see the point from another pose (world position and
  // rotation): what a rig asks before it turns the camera.
  Vector3 WorldToViewportPoint(const Vector3& world, const Vector3& position, const Quaternion& rotation) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  // From the near plane through the point, with a unit direction.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;
};

}  // namespace engine
