#pragma once
// The root of a UI tree, or a nested canvas inside one: how it is drawn and
// where it sorts among other canvases.
//
// A root screen-space canvas covers the screen: its rect transform is driven
// to the screen's size in UI units (pixels divided by the scale factor). An
// overlay canvas is placed so that world coordinates are screen pixels (the
// origin at the bottom left); a camera canvas sits planeDistance in front of
// its camera, scaled to fill the camera's view, and maps to the screen
// through that camera. A world-space canvas keeps its authored placement and
// maps through its world camera (or the main camera).
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
ENGINE_REGISTER_ENUM(RenderMode, {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                  {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                  {"WorldSpace", RenderMode::WorldSpace}})

class Canvas : public Behaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  // UI units to screen pixels; always positive (other values are refused).
  // A canvas scaler on a root canvas sets it.
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  // The order as authored; see effectiveSortingOrder for the one that counts.
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // A nested canvas sorts by its own order only when it overrides; else it
  // sorts with the canvas it is in.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool overrides) { overrideSorting_ = overrides; }
  // The camera that draws a camera-space or world-space canvas; none when
  // unset or destroyed.
  Camera* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Ref<Camera> camera) { worldCamera_ = camera; }
  // How far in front of its camera a camera-space canvas sits (positive).
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance);

  // The nearest enabled canvas above this one, or none.
  Canvas* parentCanvas() const;
  bool isRootCanvas() const { return parentCanvas() == nullptr; }
  Canvas* rootCanvas() const;
  // The order this canvas's graphics sort by: its own for a root or an
  // overriding canvas, else that of the canvas it is in.
  int effectiveSortingOrder() const;
  // The camera that maps this canvas to the screen: none for an overlay
  // (world coordinates are pixels) and for a camera canvas without camera.
  Camera* eventCamera() const;
  // Whether this canvas's tree maps to the screen as an overlay does.
  bool isOverlay() const { return eventCamera() == nullptr; }

  // The nearest active, enabled canvas at or above an object, or none.
  static Canvas* Of(const GameObject* object);

  // Drives a root screen-space canvas over the screen (see above); does
  // nothing for other canvases. The UI update runs it every frame.
  void UpdateScreenPlacement();

  void OnEnable() override;

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float scaleFactor_ = 1;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  float planeDistance_ = 100;
  Ref<Camera> worldCamera_;
};

}  // namespace engine
