#pragma once
// Runs layout: every width first (parents before children, a self
// controller before a group on the same object), then every height, since
// wrapped text is as high as its width makes it. The UI update runs it for
// every active controller each frame (see CanvasUpdateRegistry); code that
// needs the placements sooner rebuilds a subtree at once.
#include <vector>

#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class Behaviour;
class RectTransform;

class LayoutRebuilder {
 public:
  // Lays out the controllers in the subtree of rect at once.
  static void ForceRebuildLayoutImmediate(RectTransform* rect);
  // Makes the controllers on rect and its ancestors write every placement
  // at the next layout.
  static void MarkLayoutForRebuild(RectTransform* rect);
  // Lays out these controllers (active, enabled behaviours) in the order
  // above.
  static void Rebuild(std::vector<Behaviour*> controllers);
};

}  // namespace engine
