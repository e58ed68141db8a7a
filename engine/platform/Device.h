#pragma once
// The current engine's device: its DeviceInfo and the device settings the
// game changes at run time. One per engine, so each test sets its own.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/DeviceInfo.h"

namespace engine {

class Device final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Device;
  Device();

  // The current engine's device (made with the defaults on first use).
  static Device& Current();
  // Replaces the current engine's device info; an empty persistent data
  // path becomes the engine config's.
  static void Set(DeviceInfo info);
  static const DeviceInfo& Info() { return Current().info; }

  DeviceInfo info;
  int targetFrameRate = -1;  // -1: the platform's default rate
  bool multiTouchEnabled = true;
  // What Application::OpenURL was asked to open, in order; the headless
  // platform has no browser to hand them to.
  std::vector<std::string> openedUrls;
};

}  // namespace engine
