/*
 * Passes screen queries and changes straight to the device's record and keeps no copy here.
 */
#include "engine/platform/Screen.h"

#include "engine/core/Log.h"
#include "engine/platform/Device.h"

namespace engine {

int Screen::width() { return Device::Info().screenWidth; }
int Screen::height() { return Device::Info().screenHeight; }
float Screen::dpi() { return Device::Info().screenDpi; }
Rect Screen::safeArea() { return Device::Info().safeArea; }

void Screen::SetResolution(int width, int height) {
  if (width < 1 || height < 1) {
    Log::Error("screen resolution {}x{} refused", width, height);
    return;
  }
  DeviceInfo& info = Device::Current().info;
  // The ratios need the old size, so they are taken before it is overwritten below: from 1000 to
  // 500 wide, sx is 0.5 and a safe area x of 40 becomes 20. An old size of 0 gives ratio 1, which
  // avoids dividing by zero.
  const float sx = info.screenWidth > 0 ? static_cast<float>(width) / static_cast<float>(info.screenWidth) : 1.0f;
  const float sy = info.screenHeight > 0 ? static_cast<float>(height) / static_cast<float>(info.screenHeight) : 1.0f;
  Rect& s = info.safeArea;
  s = {s.x * sx, s.y * sy, s.width * sx, s.height * sy};
  info.screenWidth = width;
  info.screenHeight = height;
}

bool Screen::multiTouchEnabled() { return Device::Current().multiTouchEnabled; }
void Screen::SetMultiTouchEnabled(bool enabled) { Device::Current().multiTouchEnabled = enabled; }

}  // namespace engine
