#pragma once
// The UI's per-frame work, in the late-frame pass (after LateUpdate, before
// the end-of-frame destroys): root canvases are scaled and placed over the
// screen, then the queued layout controllers are laid out (LayoutRebuilder).
// The event system runs it too before it hit-tests, so hits always see
// current rectangles. A frame in which nothing changed lays out nothing and
// allocates nothing.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

class Canvas;

class CanvasUpdateRegistry final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Canvas;
  static CanvasUpdateRegistry& Current();

  // Called by canvases and layout controllers when enabled; dead or
  // disabled ones drop out by themselves.
  void RegisterCanvas(Canvas* canvas);
  // Every canvas enabled since the last update, with some that have since
  // gone or been disabled: each active, enabled canvas is among them.
  const std::vector<Ref<Canvas>>& canvases() const { return canvases_; }
  void RegisterLayout(Behaviour* controller);
  // Lays the controller out at the next update, if it is active and
  // enabled then. One queued while the update runs is laid out in the same
  // update, unless it is the one being laid out.
  void QueueLayout(Behaviour* controller);
  void QueueAllLayouts();

  void Update();
  void OnLateFrame() override { Update(); }

  // The controller being laid out by the update, if any.
  const Behaviour* layingOut() const { return rebuilder_.current(); }
  // Controllers laid out by the updates so far, counting each axis once.
  long long layoutCount() const { return rebuilder_.layoutCount(); }

 private:
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Ref<Behaviour>> layouts_;
  std::vector<Ref<Behaviour>> queued_;
  std::vector<Ref<Behaviour>> running_;
  LayoutRebuilder rebuilder_;
};

}  // namespace engine
