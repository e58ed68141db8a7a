#include "promo/MoreGameManager.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Settings.h"

engine::Ref<MoreGameManager> MoreGameManager::_Instance;
const bool MoreGameManager::kResetRegistered = engine::Engine::AddProcessReset([] { _Instance = nullptr; });
namespace {
const bool kApiKeyDeclared =
    engine::Settings::Declare(MoreGameManager::kApiKeySetting, "the promotion service's key, sent as a header");
}

MoreGameManager* MoreGameManager::Instance() {
  if (MoreGameManager* current = _Instance.Get()) return current;
  return engine::GameObject::Create("__moregamemanager__")->AddComponent<MoreGameManager>();
}

void MoreGameManager::Awake() {
  _Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The views' click, feedback, display and close events and the groups'
  // buffer updates are subscribed here with the rest of the client.
}

void MoreGameManager::OnDestroy() {
  if (_Instance.Get() == this) _Instance = nullptr;
}

void MoreGameManager::Setup(const std::string& apiKey, const std::string& deviceInfoJson,
                            std::shared_ptr<const engine::Texture> icon, StoreAction presentStoreProductViewCallback,
                            InstallAction installApkCallback, FullScreenAction showFullScreenAdsCallback) {
  if (mHasSetup) return;
  appIcon = std::move(icon);
  mHasSetup = true;
  // A bad text must not leave the client dead for the whole run.
  std::optional<engine::Json> parsed = engine::ParseJson(deviceInfoJson, false);
  if (parsed && parsed->is_object()) {
    deviceInfo = std::move(*parsed);
  } else {
    engine::Log::Warning("the device information for the promotion service is not a JSON object; sent as {{}}");
    deviceInfo = engine::Json::object();
  }
  onInstallApk = std::move(installApkCallback);
  onShowFullScreenAds = std::move(showFullScreenAdsCallback);
  onPresentStoreProductView = std::move(presentStoreProductViewCallback);
  httpHeader = {{"Content-Type", "application/json"},
                {"bundleId", engine::Application::identifier()},
                {"version", version},
                {"apiKey", apiKey}};
  // The ad buffer is loaded and the launch request started here, with the rest of the client.
}

void MoreGameManager::Setup(const std::string& deviceInfoJson, std::shared_ptr<const engine::Texture> icon,
                            StoreAction presentStoreProductViewCallback, InstallAction installApkCallback,
                            FullScreenAction showFullScreenAdsCallback) {
  if (mHasSetup) return;
  Setup(engine::Settings::Require(kApiKeySetting).value_or(""), deviceInfoJson, std::move(icon),
        std::move(presentStoreProductViewCallback), std::move(installApkCallback),
        std::move(showFullScreenAdsCallback));
}

ENGINE_REGISTER_CLASS(MoreGameManager, engine::Behaviour) {}
