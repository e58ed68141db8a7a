#pragma once
// The UI's per-frame work, in the late-frame pass (after LateUpdate, before
// the end-of-frame destroys): root canvases are scaled and placed over the
// screen, then layout runs (LayoutRebuilder). The event system runs it too
// before it hit-tests, so hits always see current rectangles.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"

namespace engine {

class Canvas;

class CanvasUpdateRegistry final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Canvas;
  static CanvasUpdateRegistry& Current();

  // Called by canvases and layout controllers when enabled; dead or
  // disabled ones drop out by themselves.
  void RegisterCanvas(Canvas* canvas);
  void RegisterLayout(Behaviour* controller);

  void Update();
  void OnLateFrame() override { Update(); }

 private:
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Behaviour>> layouts_;
};

}  // namespace engine
