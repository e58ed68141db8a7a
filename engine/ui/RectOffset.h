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

ENGINE_REGISTER_STRUCT(RectOffset) {
  s.Field("left", &RectOffset::left);
  s.Field("right", &RectOffset::right);
  s.Field("top", &RectOffset::top);
  s.Field("bottom", &RectOffset::bottom);
}

}  // namespace engine
