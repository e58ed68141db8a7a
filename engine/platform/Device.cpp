/*
 * Fills an empty persistent data path from the engine's config, both when the device is made and
 * when its info is replaced.
 */
#include "engine/platform/Device.h"

namespace engine {

Device::Device() { info.persistentDataPath = Engine::Current().config().persistentDataPath.string(); }

Device& Device::Current() { return Engine::Current().Service<Device>(); }

void Device::Set(DeviceInfo info) {
  if (info.persistentDataPath.empty()) info.persistentDataPath = Engine::Current().config().persistentDataPath.string();
  Current().info = std::move(info);
}

}  // namespace engine
