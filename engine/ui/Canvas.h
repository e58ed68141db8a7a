#pragma once
// The root of a UI tree, or a nested canvas inside one: how it is drawn and
// where it sorts among other canvases.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

class Canvas : public Behaviour {
 public:
  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode) { renderMode_ = mode; }
  // UI units to screen pixels; always positive (other values are refused).
  float scaleFactor() const { return scaleFactor_; }
  void SetScaleFactor(float factor);
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }
  // A nested canvas sorts by its own order only when it overrides; else it
  // sorts with the canvas it is in.
  bool overrideSorting() const { return overrideSorting_; }
  void SetOverrideSorting(bool overrides) { overrideSorting_ = overrides; }
  // The camera that draws a camera-space or world-space canvas; none when
  // unset or destroyed.
  Component* worldCamera() const { return worldCamera_.Get(); }
  void SetWorldCamera(Component* camera) { worldCamera_ = camera; }

 private:
  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  float scaleFactor_ = 1;
  int sortingOrder_ = 0;
  bool overrideSorting_ = false;
  Ref<Component> worldCamera_;
};

}  // namespace engine
