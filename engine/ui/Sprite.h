#pragma once
// A sprite: a named rectangle of a texture, from a sprite atlas.
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Rect.h"

namespace engine {

class Texture;

struct Sprite {
  std::string name;
  std::string atlas;  // the resource path of the atlas it came from
  // In the texture's pixels, from its top left corner.
  Rect rect;
  // In [0, 1] of the rect, from its bottom left.
  Vector2 pivot{0.5f, 0.5f};
  // Nine-slice borders in pixels: left, bottom, right, top.
  Vector4 border{0, 0, 0, 0};
  // None when the atlas's texture could not be loaded.
  std::shared_ptr<const Texture> texture;
  float pixelsPerUnit = 100;
};

}  // namespace engine
