#pragma once
// Runs layout: every width first (parents before children, a self
// controller before a group on the same object), then every height, since
// wrapped text is as high as its width makes it.
//
// The UI update lays out only the controllers queued since the last one
// (see CanvasUpdateRegistry). Whatever can change a controller's result
// queues it through SetDirty or SetSizeDirty: its own settings, its
// children coming, going, moving in order or being (de)activated, a child's
// size or anchors, a layout element's values, a text, a sprite. A queued
// object's dependents are queued with it: the controllers up its parent
// chain while the parent is a layout group, whose sizes follow its own.
// The same calls mark the sizes kept by those rects stale (LayoutUtility),
// so a layout measures again only what changed.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Behaviour;
class RectTransform;

class LayoutRebuilder {
 public:
  // Lays out the controllers in the subtree of rect at once.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Makes the controllers on rect and its ancestors measure again and write
  // every placement at the next layout.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // What rect asks of a layout changed: queues its controllers and their
  // dependents.
  static void SetDirty(RectTransform* rect);
  // Rect's size changed: as SetDirty, and queues the controllers of the
  // descendants stretched with it; a root canvas's (the screen's) queues
  // every controller.
  static void SetSizeDirty(RectTransform* rect);

  // Lays out these controllers (active, enabled behaviours) in the order
  // above. Keeps its buffer, so a pass in the steady state allocates
  // nothing.
  void Rebuild(const std::vector<Ref<Behaviour>>& controllers);
  // The controller being laid out, if any: what it writes does not queue it
  // again.
  const Behaviour* current() const { return current_; }
  // Controllers laid out by this rebuilder, counting each axis once.
  long long layoutCount() const { return layoutCount_; }

 private:
  struct Entry {
    Ref<Behaviour> behaviour;
    ILayoutController* controller;  // the same object, valid while it lives
    int depth;
    bool self;
  };
  std::vector<Entry> order_;
  const Behaviour* current_ = nullptr;
  long long layoutCount_ = 0;
};

}  // namespace engine
