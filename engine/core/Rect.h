#pragma once
// An axis-aligned rectangle: a corner (x, y) and a size. Used for screen
// areas in pixels (origin at the bottom left) and normalised viewports.
#include <algorithm>

#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  static Rect MinMax(float xMin, float yMin, float xMax, float yMax) { return {xMin, yMin, xMax - xMin, yMax - yMin}; }

  // The edges read right for negative sizes too.
  float xMin() const { return std::min(x, x + width); }
  float xMax() const { return std::max(x, x + width); }
  float yMin() const { return std::min(y, y + height); }
  float yMax() const { return std::max(y, y + height); }
  Vector2 position() const { return {x, y}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

  // Minimum edges inside, maximum edges outside, so rectangles that tile an
  // area never both contain a point.
  bool Contains(const Vector2& p) const { return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax(); }

  bool operator==(const Rect&) const = default;
};

// Authored as viewports and texture areas (a raw image's uvRect): bounded so
// that a texel found through one stays within an int.
ENGINE_REGISTER_STRUCT(Rect) {
  s.Field("x", &Rect::x, {-10000, 10000});
  s.Field("y", &Rect::y, {-10000, 10000});
  s.Field("width", &Rect::width, {-10000, 10000});
  s.Field("height", &Rect::height, {-10000, 10000});
}

}  // namespace engine
