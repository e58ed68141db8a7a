#include "engine/ui/ScreenLayout.h"

#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/ui/CanvasUpdateRegistry.h"

namespace engine {

ScreenLayout::ScreenLayout(int width, int height)
    : width_(Screen::width()), height_(Screen::height()), safeArea_(Screen::safeArea()) {
  Screen::SetResolution(width, height);
  LayOut();
}

ScreenLayout::~ScreenLayout() {
  // Set back as it was, not scaled back: a round trip through floats may not return.
  DeviceInfo& info = Device::Current().info;
  info.screenWidth = width_;
  info.screenHeight = height_;
  info.safeArea = safeArea_;
  LayOut();
}

void ScreenLayout::LayOut() {
  CanvasUpdateRegistry& ui = CanvasUpdateRegistry::Current();
  ui.Update();
  ui.QueueAllLayouts();
  ui.Update();
}

}  // namespace engine
