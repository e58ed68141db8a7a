#pragma once
// The state of one pointer (a finger or a mouse button) from its press to
// its release, as the event system hands it to pointer and drag handlers.
// Positions are screen pixels from the bottom left.
#include "engine/core/Math.h"
#include "engine/ui/BaseEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

enum class InputButton { Left, Right, Middle };

class PointerEventData : public BaseEventData {
 public:
  int pointerId = 0;
  InputButton button = InputButton::Left;
  Vector2 position{0, 0};
  // Since the previous event of this pointer.
  Vector2 delta{0, 0};
  Vector2 pressPosition{0, 0};

  // The object that took the press (the nearest with a pointer-down
  // handler, else the nearest with a click handler), and the object hit.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  // The object that takes the drag events (the nearest to the hit with a
  // drag handler).
  Ref<GameObject> pointerDrag;
  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;

  // A release now would click: set on press, cleared when a drag begins.
  bool eligibleForClick = false;
  bool dragging = false;
  // A potential-drag handler may clear it so a drag begins at once (sliders).
  bool useDragThreshold = true;

  Camera* pressEventCamera() const { return pointerPressRaycast.eventCamera.Get(); }
  Camera* enterEventCamera() const { return pointerCurrentRaycast.eventCamera.Get(); }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
