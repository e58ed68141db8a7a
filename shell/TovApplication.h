#pragma once
// The facade between the game and the native platform: ads, analytics,
// vibration, login, native key-values, device and edition information,
// quitting, and helpers around files and the app icon. The native side
// answers with messages to the object "__tovapplication__", which the
// callback handlers below turn into events. The facade also owns the remote
// configuration and the stored switches "AdsDisable" and
// "IsTapticImpactOpened".
//
// Implementations: TovApplicationAndroidImp (the native library's wire
// contract) and TovApplicationStandaloneImp (no native side).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"
#include "engine/core/ValueRange.h"
#include "engine/platform/JavaValue.h"
#include "engine/render/Texture.h"
#include "shell/AnalyticsParams.h"

class TovApplication : public engine::Behaviour {
 public:
  enum class TapticImpactType { Light = 0, Medium = 1, Heavy = 2, None = 3 };
  enum class Channel {
    none = 0, ios_appstore = 1, ios_inland = 2, ios_zumerly = 3, ios_jrtt = 4, android_googleplay = 5,
    android_tessock = 6, android_zumerly = 7, android_pure = 8, android_huawei = 9, android_jrtt = 10,
    android_vivo = 11, android_oppo = 12, android_xiaomi = 13, android_csj = 14, android_topon = 15,
    android_middleeast = 16, android_official = 17, android_pinatra = 18,
  };
  enum class AdsType {
    TOV_HEYZAP_ADS = 0, TOV_KORRIN_ADS = 1, TOV_IRONSOURCE_ADS = 2, TOV_BYTEDANCEUNION_ADS = 3,
    TOV_KXGAMING_ADS = 4, TOV_GDTMOB_ADS = 5, TOV_LIGHTGAME_ADS = 6, TOV_APPLOVING_ADS = 7,
  };
  enum class WithdrawWay { weixin = 20000, zhifubao = 20001 };

  using Action = std::function<void()>;
  using RewardAction = std::function<void(bool)>;
  using ResultAction = std::function<void(bool, const std::string&)>;
  using Parameters = std::optional<AnalyticsParams>;

  // Raised from the native callbacks and the remote configuration.
  static engine::Event<const std::string&> onLoginSucceed;
  static engine::Event<const std::string&> onLoginFailed;
  static engine::Event<> onBannerWasShowed;
  static engine::Event<> onBannerWasClicked;
  static engine::Event<> onADWasClicked;
  static engine::Event<> onDidShowAd;
  static engine::Event<> onDidHideAd;
  static engine::Event<> onDidCompleteAdRewards;
  static engine::Event<> onDidCompleteAdRewardsFailed;
  static engine::Event<> onGetRemoteParamsCompleted;
  static engine::Event<> onGetRemoteParamsFailed;
  static engine::Event<> onGetRemoteParamsError;
  static engine::Event<> onRequestAppTrackingTransparencyAuthorization;
  static engine::Event<> onWithdrawSucceed;
  static engine::Event<const std::string&> onWithdrawFailed;

  // Whether the current or last rewarded ad paid out.
  bool HasGettedADRewards = false;
  // The remote "ads" switch; true again whenever a remote request starts.
  bool CanAdsByRemote = true;
  // Delay of the next remote retry in seconds; doubles after each failure.
  int mNextRequestRemoteParamsTime = 2;
  // The parsed remote configuration; none before one parsed or after a parse error.
  std::optional<engine::Json> mRemoteJsonData;
  // "key=value" of each value warned of as outside its range.
  mutable std::set<std::string, std::less<>> mRemoteValuesWarned;

  // Ads off for good: stored "AdsDisable", read on every use, saved on every write.
  static bool AdsDisable();
  static void SetAdsDisable(bool disable);
  // The vibration switch, stored "IsTapticImpactOpened".
  bool IsTapticImpactOpened() const { return mIsTapticImpactOpened; }
  void SetIsTapticImpactOpened(bool opened);

  // --- Operations in their slot order. Tagged forms are the implementation's;
  // the forms without a tag use "Banner", "Interstitial", "Incentivized" and
  // "NativeAd".
  virtual Channel channel() = 0;
  void Awake() override;
  void OnEnable() override {}
  void Update() override {}
  virtual void DisableAds();
  virtual void ManuallyInitializeAds(AdsType adsType) = 0;
  virtual void ShowAdDebugger() = 0;
  virtual void ShowBanner(bool isTop, const std::string& tag) = 0;
  virtual void ShowBanner(bool isTop);
  virtual void HideBanner() = 0;
  virtual void SetBannerVisible(bool visible) = 0;
  virtual bool IsBannerVisible() = 0;
  virtual float GetBannerHeight() = 0;
  virtual void ShowInterstitialAd(Action completed);
  virtual void ShowInterstitialAd();
  virtual void ShowInterstitialAdForTag(const std::string& tag, Action completed) = 0;
  virtual void ShowInterstitialAdForTag(const std::string& tag);
  virtual bool IsInterstitialAdAvailable();
  virtual bool IsInterstitialAdAvailableForTag(const std::string& tag) = 0;
  virtual void ShowIncentivizedAd(RewardAction completed, float maxWaitingtimeForRewards);
  virtual void ShowIncentivizedAd(RewardAction completed);
  virtual void ShowIncentivizedAdForTag(const std::string& tag, RewardAction completed,
                                        float maxWaitingtimeForRewards) = 0;
  virtual void ShowIncentivizedAdForTag(const std::string& tag, RewardAction completed);
  virtual bool IsIncentivizedAdAvailable();
  virtual bool IsIncentivizedAdAvailableForTag(const std::string& tag) = 0;
  virtual bool IsNativeAdReady() = 0;
  virtual void ShowNativeAd(int pixelY);
  virtual void ShowNativeAd(const std::string& tag, int pixelY) = 0;
  virtual void HideNativeAd() = 0;
  virtual void SendEmail(const std::string& subject, const std::string& recipients, const std::string& emailBody) = 0;
  virtual void SetKeyValue2NativeCode(const std::string& key, const std::string& value) = 0;
  virtual std::optional<std::string> GetKeyValueFromNativeCode(const std::string& key) = 0;
  virtual void QuitApp() = 0;
  virtual void RateByUrl() = 0;
  virtual void RateInGame() = 0;
  virtual bool CanRateInGame() = 0;
  virtual bool isSupportTapticImpact() { return true; }
  virtual void TapticImpact(TapticImpactType tapticImpactType) = 0;
  virtual void Share(const std::optional<std::string>& text, const std::string& imagePath) = 0;
  virtual void AnalyticsCustomWithEventToken(const std::string& eventName, const std::string& eventToken) = 0;
  virtual void AnalyticsCustomSingleParam(const std::string& eventName, const AnalyticsValue& parameter) = 0;
  virtual void AnalyticsCustom(const std::string& eventName, const Parameters& parameters) = 0;
  virtual void AnalyticsCustom(const std::string& eventName, const std::string& key, const AnalyticsValue& value);
  virtual void AnalyticsCustom(const std::string& eventName);
  virtual void RegisterLocalNotification() = 0;
  virtual void AddLocalNotification(const std::string& notifiText, float waitSecond) = 0;
  virtual void ClearAllLocalNotifications() = 0;
  virtual bool leaderboardSupported() { return false; }
  virtual void ReportScoreToLeaderboard(int64_t score, const std::string& boardId);
  virtual bool ShowLeaderboard();
  virtual std::string appTag() = 0;
  virtual std::string udid() = 0;
  virtual std::string deviceInfo() = 0;
  virtual std::string identifier();
  virtual std::string version();
  virtual bool debug() = 0;
  virtual std::string hostPlatform();
  virtual std::string platform();
  virtual void PresentStoreProductView(const std::string& /*appid*/) {}
  virtual void Login();
  virtual void Login(ResultAction callback);
  virtual bool appTrackingTransparencyEnable() { return true; }
  virtual bool NeedRequestAppTrackingTransparencyAuthorization(bool /*review*/) { return false; }
  virtual void RequestAppTrackingTransparencyAuthorization(Action callback);
  virtual void GotoAppSettings() {}
  virtual void WriteText2Pasteboard(const std::string& text) = 0;
  virtual void SaveAppIcon2Png(const std::string& filepath) = 0;
  virtual void CallAndroid(const std::string& methodName, const std::vector<engine::JavaValue>& args);
  // The result of an activity method (the typed form below reads it).
  virtual std::optional<engine::JavaValue> CallAndroidValue(const std::string& methodName,
                                                            const std::vector<engine::JavaValue>& args);
  virtual void Withdraw(WithdrawWay way, int amount, ResultAction callback);
  virtual void InstallApk(const std::string& filePath);
  virtual void WriteAllText(const std::string& fileName, const std::string& str);
  virtual std::optional<std::string> ReadAllText(const std::string& fileName);
  virtual void SetFrameRate(int fps);

  // --- Forms built on the slots above.
  template <typename T>
  T CallAndroid(const std::string& methodName, const std::vector<engine::JavaValue>& args) {
    return engine::JavaValueAs<T>(CallAndroidValue(methodName, args), methodName);
  }
  void ShowNativeAd() { ShowNativeAd(0); }
  void ShowNativeAd(const std::string& tag) { ShowNativeAd(tag, 0); }
  void Share(const std::string& imagePath) { Share(std::nullopt, imagePath); }
  // Writes the image as PNG to "temp_share_image.png" in the persistent folder, then shares that file.
  void Share(const std::optional<std::string>& text, const engine::Texture& image);
  void Share(const engine::Texture& image) { Share(std::nullopt, image); }
  // The cached app icon; loaded from "appicon.png" in the persistent folder,
  // which the implementation writes when it is missing. None when there is no icon.
  std::shared_ptr<const engine::Texture> appIcon();

  // The seven reminders of the days after the player leaves.
  void AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                   const std::string& day468Msg);
  // One alternative of a message whose alternatives are separated by "|||".
  static std::string getRandomString(const std::string& message);

  // --- Remote configuration.
  void RequestRemoteParams();
  bool GetRemoteBool(const std::string& key, bool defaultValue) const;
  // A number of the configuration held to its sense: a missing key, or a
  // value of another kind (a fraction for an integer, an integer for a
  // float), reads as the range's fallback; a value outside the range as its
  // nearest bound (or the fallback), warned of once for each key and value.
  int32_t GetRemoteInt(const std::string& key, const engine::ValueRange<int32_t>& range) const;
  float GetRemoteFloat(const std::string& key, const engine::ValueRange<float>& range) const;
  std::string GetRemoteString(const std::string& key, const std::string& defaultValue) const;
  const std::optional<engine::Json>& GetRemoteOriginalJsonData() const { return mRemoteJsonData; }

  // --- Native callbacks (messages to "__tovapplication__").
  void callback_loginSucceed(const std::string& msg);
  void callback_loginFailed(const std::string& msg);
  void callback_bannerWasShowed(const std::string& msg);
  void callback_bannerWasClicked(const std::string& msg);
  void callback_didShowAdWithTag(const std::string& msg);
  void callback_didHideAdWithTag(const std::string& msg);
  void callback_didCompleteAdWithTag(const std::string& msg);
  void callback_didFailToCompleteAdWithTag(const std::string& msg);
  void callback_didClickAdWithTag(const std::string& msg);
  void callback_request_att(const std::string& msg);
  void callback_withdrawSucceed(const std::string& msg);
  void callback_withdrawFailed(const std::string& msg);

  void OnDestroy() override;

  // The name the native side sends its messages to.
  static constexpr const char* kObjectName = "__tovapplication__";

 protected:
  TovApplication() = default;
  // Drops every handler this object added to the static events.
  virtual void UnsubscribeAll();

  bool mIsTapticImpactOpened = true;
  ResultAction _loginCallback;
  std::shared_ptr<const engine::Texture> mAppIcon;

 private:
  engine::Routine RemoteParamsRoutine();
  void OnRemoteParamsReceived(const std::string& body);
  void ReportDeviceInfo();
  const engine::Json* RemoteValue(const std::string& key) const;
  template <typename T>
  T HeldRemote(const std::string& key, double value, const engine::ValueRange<T>& range) const;
};

ENGINE_REGISTER_ENUM(TovApplication::TapticImpactType, {{"Light", TovApplication::TapticImpactType::Light},
                                                        {"Medium", TovApplication::TapticImpactType::Medium},
                                                        {"Heavy", TovApplication::TapticImpactType::Heavy},
                                                        {"None", TovApplication::TapticImpactType::None}})
ENGINE_REGISTER_ENUM(TovApplication::AdsType,
                     {{"TOV_HEYZAP_ADS", TovApplication::AdsType::TOV_HEYZAP_ADS},
                      {"TOV_KORRIN_ADS", TovApplication::AdsType::TOV_KORRIN_ADS},
                      {"TOV_IRONSOURCE_ADS", TovApplication::AdsType::TOV_IRONSOURCE_ADS},
                      {"TOV_BYTEDANCEUNION_ADS", TovApplication::AdsType::TOV_BYTEDANCEUNION_ADS},
                      {"TOV_KXGAMING_ADS", TovApplication::AdsType::TOV_KXGAMING_ADS},
                      {"TOV_GDTMOB_ADS", TovApplication::AdsType::TOV_GDTMOB_ADS},
                      {"TOV_LIGHTGAME_ADS", TovApplication::AdsType::TOV_LIGHTGAME_ADS},
                      {"TOV_APPLOVING_ADS", TovApplication::AdsType::TOV_APPLOVING_ADS}})
ENGINE_REGISTER_ENUM(TovApplication::Channel,
                     {{"none", TovApplication::Channel::none},
                      {"ios_appstore", TovApplication::Channel::ios_appstore},
                      {"ios_inland", TovApplication::Channel::ios_inland},
                      {"ios_zumerly", TovApplication::Channel::ios_zumerly},
                      {"ios_jrtt", TovApplication::Channel::ios_jrtt},
                      {"android_googleplay", TovApplication::Channel::android_googleplay},
                      {"android_tessock", TovApplication::Channel::android_tessock},
                      {"android_zumerly", TovApplication::Channel::android_zumerly},
                      {"android_pure", TovApplication::Channel::android_pure},
                      {"android_huawei", TovApplication::Channel::android_huawei},
                      {"android_jrtt", TovApplication::Channel::android_jrtt},
                      {"android_vivo", TovApplication::Channel::android_vivo},
                      {"android_oppo", TovApplication::Channel::android_oppo},
                      {"android_xiaomi", TovApplication::Channel::android_xiaomi},
                      {"android_csj", TovApplication::Channel::android_csj},
                      {"android_topon", TovApplication::Channel::android_topon},
                      {"android_middleeast", TovApplication::Channel::android_middleeast},
                      {"android_official", TovApplication::Channel::android_official},
                      {"android_pinatra", TovApplication::Channel::android_pinatra}})
