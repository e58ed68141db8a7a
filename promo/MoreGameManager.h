#pragma once
// The client of the maker's promotion service, one per process, on the
// application object. The host sets it up once, at login, with its device
// information, its icon and three actions: open an app's store page,
// install a downloaded package, and react to full-screen promotions.
//
// Built so far: creation, the instance, and what the set-up keeps. The ad
// groups, the buffer, the launch request and the views come with the rest
// of the client.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/platform/HttpTransport.h"
#include "engine/render/Texture.h"

class MoreGameManager : public engine::Behaviour {
 public:
  using StoreAction = std::function<void(const std::string& appid)>;
  using InstallAction = std::function<void(const std::string& filePath)>;
  using FullScreenAction = std::function<void(bool showing)>;

  // Sent as a header and part of the buffer key.
  static constexpr const char* version = "v5.0.2";
  // The setting that holds the service's API key.
  static constexpr const char* kApiKeySetting = "promo.apiKey";

  // The live client; made on a new object "__moregamemanager__" when there is none.
  static MoreGameManager* Instance();

  // Only the first call in a run takes effect. A device-information text
  // that is not a JSON object counts as an empty object.
  void Setup(const std::string& apiKey, const std::string& deviceInfoJson,
             std::shared_ptr<const engine::Texture> appIcon, StoreAction presentStoreProductViewCallback,
             InstallAction installApkCallback, FullScreenAction showFullScreenAdsCallback);
  // The same with the service key from the settings.
  void Setup(const std::string& deviceInfoJson, std::shared_ptr<const engine::Texture> appIcon,
             StoreAction presentStoreProductViewCallback, InstallAction installApkCallback,
             FullScreenAction showFullScreenAdsCallback);

  // The header set of every service request; never logged (it holds the key).
  engine::HttpHeaders httpHeader;
  engine::Json deviceInfo = engine::Json::object();
  std::shared_ptr<const engine::Texture> appIcon;
  bool mHasSetup = false;
  int mNextFetchDelay = 2;
  std::string mBufferPlayerPrefsKey = std::string("moregame_buffer_") + version;
  StoreAction onPresentStoreProductView;
  InstallAction onInstallApk;
  FullScreenAction onShowFullScreenAds;

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Ref<MoreGameManager> _Instance;
  static const bool kResetRegistered;
};
