#pragma once
// The UI event system: hit-tests the canvases' graphics at a screen point
// and turns pointer presses, moves and releases (from Input) into UI events.
//
// Hits: a graphic counts when it is a raycast target, active and enabled,
// drawn by a canvas at or below one with an enabled GraphicRaycaster, the
// point lies in its rect and the raycast filters above it (canvas groups
// that do not block, masks) let it through. Hits are ordered top first:
// overlay canvases above camera and world canvases (those by camera depth),
// then by the canvas's effective sorting order, then by draw order (later
// in the hierarchy, later siblings, on top). Only the top hit receives
// events, so a cover blocks what lies under it.
//
// Events of one pointer, each to the nearest object at or above the hit
// that handles it:
//  - press: pointer down; the object that took it (or the nearest click
//    handler) is pointerPress; the nearest drag handler is pointerDrag, and
//    gets the potential-drag event;
//  - move while pressed: once the pointer is pixelDragThreshold pixels from
//    where it was pressed, begin drag, then a drag event on every move, all
//    to pointerDrag; a begun drag cancels the click, and when the drag goes
//    to another object the pressed object gets its pointer up at once;
//  - release: pointer up to pointerPress; a click when it is released over
//    the object that took the press and no drag began; otherwise a drop at
//    the release point after a drag; then end drag to pointerDrag.
// A press also changes the selection: it is cleared unless the pressed
// object handles selection (a selectable selects itself on pointer down).
#include <map>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class Camera;
class Canvas;
class Graphic;

class EventSystem final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::EventSystem;
  static EventSystem& current();

  // In pixels; 10 unless set.
  int pixelDragThreshold = 10;

  // Every hit at the point, top first.
  std::vector<RaycastResult> RaycastAll(const Vector2& screenPoint) const;
  // The top hit's object, or none.
  GameObject* ObjectAt(const Vector2& screenPoint) const;
  // Whether the pointer is down (or was last) over a UI graphic.
  bool IsPointerOverGameObject(int pointerId = 0) const;
  // The pointer's state, or none before its first event.
  const PointerEventData* pointerData(int pointerId) const;

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Sends deselect to the old selection and select to the new one.
  void SetSelectedGameObject(GameObject* selected);

  // From Input, in the frame's input step.
  void PointerPress(int pointerId, InputButton button, const Vector2& point);
  void PointerMove(int pointerId, const Vector2& point);
  void PointerRelease(int pointerId, const Vector2& point);
  // Sends the update-selected event to the selected object.
  void UpdateSelected();

  // Called by graphics when enabled; dead or disabled ones drop out at the
  // next hit test. A hit test visits only these, not the canvases' trees.
  void RegisterGraphic(Graphic* graphic);

 private:
  struct PointerState {
    PointerEventData data;
    bool pressed = false;
  };
  struct Hit {
    RaycastResult result;
    bool overlay;
    float cameraDepth;
    std::vector<size_t> order;  // where a walk of the whole hierarchy meets it
  };
  struct CanvasInfo {
    const Canvas* canvas;
    bool hitTested;
    bool overlay;
    Camera* camera;
    float cameraDepth;
    int sortingOrder;
  };
  // Fills hits_, top first. Kept between hit tests, so that a hit test
  // allocates nothing once they have grown.
  void CollectHits(const Vector2& screenPoint) const;
  const CanvasInfo& Describe(const Canvas* canvas) const;
  RaycastResult Top(const Vector2& screenPoint) const;
  void ProcessDrag(PointerEventData& data);

  mutable std::vector<Ref<Graphic>> graphics_;  // every active, enabled graphic is among them
  mutable std::vector<Hit> hits_;
  mutable size_t hitCount_ = 0;
  mutable std::vector<CanvasInfo> described_;
  std::map<int, PointerState> pointers_;
  Ref<GameObject> selected_;
  bool selecting_ = false;
};

}  // namespace engine
