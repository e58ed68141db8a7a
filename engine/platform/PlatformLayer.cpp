/*
 * Hands the engine its platform services, storage first; storage alone takes settings, and with a
 * null folder in the config it opens the path instead.
 */
#include "engine/platform/PlatformLayer.h"

#include "engine/core/Engine.h"
#include "engine/platform/Device.h"
#include "engine/platform/HttpService.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PersistentStorage.h"

namespace engine {

void InstallPlatform(Engine& engine) {
  engine.Install<PersistentStorage>(engine.config().persistentDataPath, engine.config().persistentDataFolder);
  engine.Install<Device>();
  engine.Install<NativeBridge>();
  engine.Install<HttpService>();
}

}  // namespace engine
