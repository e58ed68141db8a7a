#pragma once
// The sizes an object's layout elements ask for, per axis (0 width,
// 1 height). Of the active, enabled elements on the object, the highest
// priority with an opinion (a value of 0 or more) wins; equal priorities
// take the largest value. No opinion reads as 0.
#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform* rect, int axis);
  // Never below the min size.
  static float GetPreferredSize(const RectTransform* rect, int axis);
  static float GetFlexibleSize(const RectTransform* rect, int axis);
  // Whether an enabled layout ignorer takes the object out of its parent's layout.
  static bool IgnoresLayout(const RectTransform* rect);
};

}  // namespace engine
