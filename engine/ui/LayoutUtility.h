#pragma once
// The sizes an object's layout elements ask for, per axis (0 width,
// 1 height). Of the active, enabled elements on the object, the highest
// priority with an opinion (a value of 0 or more) wins; equal priorities
// take the largest value. No opinion reads as 0.
//
// A rect keeps its sizes (and whether it ignores layout) until something
// they are read from changes: LayoutRebuilder marks them stale on every
// change that queues a layout, and on a rect's own size changing, which a
// wrapped text's height reads. Sizes that read what no setter reports (a
// child's local scale) are never kept.
#include <cstdint>

#include "engine/ui/LayoutInterfaces.h"

namespace engine {

class RectTransform;

struct LayoutSizes {
  float min = 0, preferred = 0, flexible = 0;
};

class LayoutUtility {
 public:
  // Preferred is never below min.
  static LayoutSizes GetSizes(const RectTransform* rect, int axis);
  static float GetMinSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).min; }
  static float GetPreferredSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).preferred; }
  static float GetFlexibleSize(const RectTransform* rect, int axis) { return GetSizes(rect, axis).flexible; }
  // Whether an enabled layout ignorer takes the object out of its parent's layout.
  static bool IgnoresLayout(const RectTransform* rect);

  // The rect's kept sizes are read again at their next use.
  static void MarkStale(const RectTransform* rect);
  // Every rect's kept sizes are read again (the screen changed).
  static void MarkAllStale() { ++freshness_; }
  // Called by an element while its sizes are measured: they read what no
  // setter reports, so neither they nor those that include them are kept.
  static void ReadsUnwatched() { readsUnwatched_ = true; }

  // What a rect keeps: its sizes on each axis and whether it ignores
  // layout, each fresh while its mark matches the current freshness.
  struct Kept {
    LayoutSizes sizes[2];
    bool ignoresLayout = false;
    uint64_t sizesMark[2] = {0, 0};
    uint64_t ignoresMark = 0;
  };

 private:
  static LayoutSizes Measure(const RectTransform* rect, int axis);
  static bool MeasureIgnoring(const RectTransform* rect);
  static inline uint64_t freshness_ = 1;
  static inline bool readsUnwatched_ = false;
};

}  // namespace engine
