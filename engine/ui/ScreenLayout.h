#pragma once
// The canvases laid out for a screen of another size while this lives, as a
// device with that screen lays them out (its safe area scaled alike); once
// it goes the screen and the layout are as they were.
#include "engine/core/Rect.h"

namespace engine {

class ScreenLayout {
 public:
  // Sizes below 1 are refused (the screen stays as it is).
  ScreenLayout(int width, int height);
  ~ScreenLayout();
  ScreenLayout(const ScreenLayout&) = delete;
  ScreenLayout& operator=(const ScreenLayout&) = delete;

  // Places the root canvases over the screen as it is now and lays every
  // layout controller out again.
  static void LayOut();

 private:
  int width_, height_;
  Rect safeArea_;
};

}  // namespace engine
