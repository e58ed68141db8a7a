#pragma once
// One pointer hit of the event system: the graphic's object, and where it
// sorts among the other hits.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"

namespace engine {

struct RaycastResult {
  Ref<GameObject> gameObject;  // none when nothing was hit
  // The camera of the hit's canvas; none for an overlay.
  Ref<Camera> eventCamera;
  int sortingOrder = 0;  // the canvas's effective sorting order
  int depth = 0;         // draw order over all canvases; higher is drawn later, on top
  Vector2 screenPosition{0, 0};

  bool isValid() const { return gameObject.Get() != nullptr; }
};

}  // namespace engine
