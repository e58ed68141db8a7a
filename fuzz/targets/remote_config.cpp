// The remote configuration's reply as the application object receives it
// at start-up, read by its typed getters.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "app/DesktopNativeLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzEngine.h"
#include "shell/TovApplicationImp.h"
#include "support/FakeHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(fuzzing::Text(data, size));
  fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);
  fuzz.NextInput();
  static unsigned installedIn = 0;
  if (installedIn != fuzz.made()) {
    InstallDesktopNativeLibrary();
    installedIn = fuzz.made();
  }
  engine::Settings::Set("remoteConfig.host", "https://config.example");
  testsupport::FakeHttp& http = testsupport::FakeHttp::Install();
  http.SetResponder([&](const testsupport::FakeHttp::Request& request) -> std::optional<testsupport::FakeHttp::Answer> {
    if (request.data.url.find("cloudconfig") == std::string::npos) return std::nullopt;
    return testsupport::FakeHttp::Answer{.body = input};
  });
  auto* app = engine::GameObject::Create("bridge")->AddComponent<TovApplicationImp>();
  // The reply comes the frame after the request the object makes as it
  // wakes; one more frame for what the reply starts.
  fuzz.Frames(2);
  for (const char* key : {"ads", "game_run", "interval", "version", "rate"}) {
    app->GetRemoteBool(key, true);
    app->GetRemoteInt(key, {0, 100, 1});
    app->GetRemoteFloat(key, {0, 100, 1});
    app->GetRemoteString(key, "");
  }
  return 0;
}
