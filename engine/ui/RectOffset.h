#pragma once
// Insets from the four edges of a rectangle, in UI units (a layout group's
// padding).
#include "engine/core/FieldTraits.h"

namespace engine {

struct RectOffset {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;

  int horizontal() const { return left + right; }
  int vertical() const { return top + bottom; }
  bool operator==(const RectOffset&) const = default;
};

// Bounded so that the sums of two stay within an int.
ENGINE_REGISTER_STRUCT(RectOffset) {
  s.Field("left", &RectOffset::left, {-10000, 10000});
  s.Field("right", &RectOffset::right, {-10000, 10000});
  s.Field("top", &RectOffset::top, {-10000, 10000});
  s.Field("bottom", &RectOffset::bottom, {-10000, 10000});
}

}  // namespace engine
