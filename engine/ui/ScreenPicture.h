#pragma once
// A picture of the screen as the player sees it: the main camera's view
// (Rasterizer) with every active canvas drawn over it (CanvasRasterizer),
// as a device whose screen is the picture's size shows it: the canvases are
// laid out for that screen while the picture is drawn.
#include <memory>

namespace engine {

class Texture;

class ScreenPicture {
 public:
  // Width and height below 1 become 1. Without a main camera the canvases
  // are drawn over opaque black. A picture is drawn into again by a later
  // call once the pointer returned (and every copy of it) is let go.
  static std::shared_ptr<Texture> Take(int width, int height);
};

}  // namespace engine
