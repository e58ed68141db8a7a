#pragma once
// Static reading of the current engine's screen, in pixels with the origin
// at the bottom left.
#include "engine/core/Rect.h"

namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  static float dpi();
  static Rect safeArea();

  // The render resolution; the safe area scales with it, so insets taken as
  // fractions of the screen stay the same. Sizes below 1 are refused.
  static void SetResolution(int width, int height);

  // When off, only the first touch is reported.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
};

}  // namespace engine
