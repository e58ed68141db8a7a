#pragma once
// The client of the maker's promotion service, one per process, on the
// application object. The host sets it up once, at login, with its device
// information, its icon and three actions: open an app's store page,
// install a downloaded package, and react to full-screen promotions.
//
// The client learns the promotion sites from the service, keeps one ad
// group per site, keeps every ready ad in the preferences store so that it
// shows at once after the next start, shows ads in their views and reports
// displays, clicks and feedback. The service's address is the setting
// "promo.host"; without it the client stays quiet and shows nothing.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Json.h"
#include "engine/core/Ref.h"
#include "engine/platform/HttpTransport.h"
#include "engine/render/Texture.h"
#include "promo/MoreGameFormat.h"

class MoreGameGroup;
class MoreGameViewNative;

namespace engine {
class Transform;
}

class MoreGameManager : public engine::Behaviour {
 public:
  using StoreAction = std::function<void(const std::string& appid)>;
  using InstallAction = std::function<void(const std::string& filePath)>;
  using FullScreenAction = std::function<void(bool showing)>;

  // Sent as a header and part of the buffer key.
  static constexpr const char* version = "v5.0.2";
  // The settings that hold the service's address and API key.
  static constexpr const char* kHostSetting = "promo.host";
  static constexpr const char* kApiKeySetting = "promo.apiKey";
  static constexpr const char* kNativeTemplate = "Prefabs/MoreGameNativeTemplate";

  // The five endpoint addresses, set up from the service's address.
  static std::string api__AdList;
  static std::string api__Click;
  static std::string api__Display;
  static std::string api__Feedback;
  static std::string api__AppLaunch;

  // The live client; made on a new object "__moregamemanager__" when there is none.
  static MoreGameManager* Instance();
  // The media cache folder, with its trailing "/"; made when missing. None
  // when the data folder refuses it (a link, or a file in its place): then
  // nothing is cached, downloaded or deleted there.
  static std::optional<std::string> moreGamePath();
  // The media cache folder's path in the data folder.
  static constexpr const char* kCacheFolder = "MoreGame";

  // Only the first call in a run takes effect. A device-information text
  // that is not a JSON object counts as an empty object; a stored buffer
  // that does not read is dropped; neither stops the client.
  void Setup(const std::string& apiKey, const std::string& deviceInfoJson,
             std::shared_ptr<const engine::Texture> appIcon, StoreAction presentStoreProductViewCallback,
             InstallAction installApkCallback, FullScreenAction showFullScreenAdsCallback);
  // The same with the service key from the settings.
  void Setup(const std::string& deviceInfoJson, std::shared_ptr<const engine::Texture> appIcon,
             StoreAction presentStoreProductViewCallback, InstallAction installApkCallback,
             FullScreenAction showFullScreenAdsCallback);

  // Readiness by site; "" is the first ready site of the format.
  bool IsNativeReady(const std::string& site = "") const;
  bool IsSplashReady(const std::string& site = "") const;
  bool IsRewardVideoReady(const std::string& site = "") const;
  bool IsInterstitialReady(const std::string& site = "") const;
  MoreGameGroup* GetValidMoreGame(const std::string& site, MoreGameFormat format) const;
  // The group of a site, ready or not; none for an unknown site.
  MoreGameGroup* FindGroup(const std::string& site) const;

  void LoadBuffer();
  // Asks for the buffer to be rewritten; it is written once, at the end of
  // the frame, however many groups changed in it.
  void UpdateBuffer();
  // The paths in the data folder of every group's media, which the cache keeps.
  std::vector<std::string> MediaInUse() const;
  engine::Routine Launch();
  void OnLaunch();

  // The native card on an existing node; the node is active exactly when a card was made.
  MoreGameViewNative* ShowNativeInNode(engine::GameObject* node);
  MoreGameViewNative* ShowNativeInNode(const std::string& site, engine::GameObject* node);
  // A native card made from a template under the parent.
  MoreGameViewNative* ShowNativeWithSite(const std::string& site, engine::Transform* parent);
  MoreGameViewNative* ShowNativeWithSite(const std::string& site, const std::string& templatePath,
                                         engine::Transform* parent);
  MoreGameViewNative* ShowNative(engine::Transform* parent);
  MoreGameViewNative* ShowNative(const std::string& templatePath, engine::Transform* parent);
  void HideNative();

  void ShowSplashWithSite(const std::string& site, std::function<void()> onClosed);
  void ShowSplash(std::function<void()> onClosed);
  void ShowRewardVideoWithSite(const std::string& site, std::function<void(bool)> onClosed);
  void ShowRewardVideo(std::function<void(bool)> onClosed);
  void ShowInterstitialWithSite(const std::string& site, std::function<void()> onClosed);
  void ShowInterstitial(std::function<void()> onClosed);

  // Sends one report; its reply and failure are ignored.
  engine::Routine TrackMoreGame(engine::Ref<MoreGameGroup> group, std::string address, std::string content);
  void OnTrackClick(MoreGameGroup* group);
  void OnTrackDisplay(MoreGameGroup* group);
  void OnTrackClosed(MoreGameGroup* group);
  void OnTrackFeedback(MoreGameGroup* group, const std::string& text);

  // The header set of every service request; never logged (it holds the key).
  engine::HttpHeaders httpHeader;
  engine::Json deviceInfo = engine::Json::object();
  std::shared_ptr<const engine::Texture> appIcon;
  bool mHasSetup = false;
  float mNextFetchDelay = 2;
  std::string mBufferPlayerPrefsKey = std::string("moregame_buffer_") + version;
  // Site name to group, in order of insertion.
  std::vector<std::pair<std::string, engine::Ref<MoreGameGroup>>> mAdGroups;
  StoreAction onPresentStoreProductView;
  InstallAction onInstallApk;
  FullScreenAction onShowFullScreenAds;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  MoreGameGroup* AddGroup(const std::string& site);
  // Whether a site may get a group: its name is short enough and there is room.
  bool AcceptsSite(const std::string& site) const;
  // One warning for all the sites of a reply or of the buffer that were refused.
  static void WarnRefusedSites(size_t refused, const char* source);
  void WriteBuffer();
  bool mBufferChanged = false;
  void HandleLaunchReply(const engine::Json& reply);
  static engine::Ref<MoreGameManager> _Instance;
  static const bool kResetRegistered;
};
