/*
 * Declares the facade operations as overrides that work through two handles, one on the Java
 * bridge class and one on the app's activity object. Interstitial ads, rewarded ads and
 * withdrawals have one callback field each, so no more than one callback of a kind can be held at
 * a time. Operations defined inline with an empty body or a constant reach neither handle, and
 * what they answer does not depend on earlier calls.
 */
#pragma once
// The facade on the native platform library: static calls on the Java class
// "com.tovgame.UBridge" and instance calls on the app's activity. The
// library answers with messages to "__tovapplication__". This class is the
// wire contract: method names, argument order and types, results, messages
// and the text packing of analytics parameters.
#include <string>

#include "engine/platform/JavaClass.h"
#include "engine/platform/JavaObject.h"
#include "shell/TovApplication.h"

// In C++ an override hides the base's other overloads of the same name, so the using-declarations
// bring those back. Overriding one more overloaded name needs the same, or its other forms cannot
// be called through this type.
class TovApplicationAndroidImp : public TovApplication {
 public:
  // The Java class is found by this text at run time, so renaming or moving that class breaks the
  // bridge without any compile error here.
  static constexpr const char* sUBridgeAndroidJavaClassName = "com.tovgame.UBridge";

  // "key#%#value#%#..." in the parameters' order, the last separator cut.
  static std::string PackParameters(const AnalyticsParams& parameters);

  using TovApplication::AnalyticsCustom;
  using TovApplication::CallAndroid;
  using TovApplication::Login;
  using TovApplication::ShowBanner;
  using TovApplication::ShowIncentivizedAdForTag;
  using TovApplication::ShowInterstitialAdForTag;
  using TovApplication::ShowNativeAd;
  using TovApplication::Share;

  Channel channel() override;
  void Awake() override;
  void ManuallyInitializeAds(AdsType) override {}
  void ShowAdDebugger() override;
  void ShowBanner(bool isTop, const std::string& tag) override;
  void HideBanner() override;
  void SetBannerVisible(bool visible) override;
  // Constant, so SetBannerVisible(true) followed by this still gives false; callers must keep the
  // banner's state themselves.
  bool IsBannerVisible() override { return false; }
  // A layout that reserves this height for the banner reserves nothing.
  float GetBannerHeight() override { return 0; }
  void ShowInterstitialAdForTag(const std::string& tag, Action completed) override;
  bool IsInterstitialAdAvailableForTag(const std::string& tag) override;
  void ShowIncentivizedAdForTag(const std::string& tag, RewardAction completed,
                                float maxWaitingtimeForRewards) override;
  bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
  bool IsNativeAdReady() override;
  void ShowNativeAd(const std::string& tag, int pixelY) override;
  void HideNativeAd() override;
  void SendEmail(const std::string& subject, const std::string& recipients, const std::string& emailBody) override;
  void SetKeyValue2NativeCode(const std::string& key, const std::string& value) override;
  // The optional lets a caller tell a missing value from an empty text.
  std::optional<std::string> GetKeyValueFromNativeCode(const std::string& key) override;
  void QuitApp() override;
  void RateByUrl() override;
  void RateInGame() override;
  bool CanRateInGame() override { return false; }
  void TapticImpact(TapticImpactType tapticImpactType) override;
  void Share(const std::optional<std::string>& text, const std::string& imagePath) override;
  void AnalyticsCustomWithEventToken(const std::string& eventName, const std::string& eventToken) override;
  void AnalyticsCustomSingleParam(const std::string& eventName, const AnalyticsValue& parameter) override;
  void AnalyticsCustom(const std::string& eventName, const Parameters& parameters) override;
  // The reminders are dropped on this platform.
  void RegisterLocalNotification() override {}
  void AddLocalNotification(const std::string&, float) override {}
  void ClearAllLocalNotifications() override {}
  bool leaderboardSupported() override;
  void ReportScoreToLeaderboard(int64_t score, const std::string& boardId) override;
  bool ShowLeaderboard() override;
  std::string appTag() override;
  std::string udid() override;
  std::string deviceInfo() override;
  bool debug() override;
  void Login() override;
  void WriteText2Pasteboard(const std::string& text) override;
  void SaveAppIcon2Png(const std::string& filepath) override;
  void CallAndroid(const std::string& methodName, const std::vector<engine::JavaValue>& args) override;
  std::optional<engine::JavaValue> CallAndroidValue(const std::string& methodName,
                                                    const std::vector<engine::JavaValue>& args) override;
  void Withdraw(WithdrawWay way, int amount, ResultAction callback) override;
  void InstallApk(const std::string& filePath) override;

 protected:
  void UnsubscribeAll() override;

  // Built from the class name together with this object, before any method can run.
  engine::JavaClass mJavaClassUBridge{sUBridgeAndroidJavaClassName};
  // Holds an object in spite of its name, and starts without one: it has to be assigned before
  // instance calls go through it.
  engine::JavaObject mJavaClassAppActivity;
  Channel mChannel = Channel::none;
  Action _lastCompleteInterstitialAdCallback;
  float _DelayCompleted = 0;
  // Takes a bool, unlike the interstitial's callback, so the receiver learns whether the reward is
  // due.
  RewardAction _lastCompleteIncentivizedADCallback;
  ResultAction _WithdrawCallback;

 private:
  // Both switches must agree: with CanAdsByRemote true and AdsDisable() also true, the answer is
  // still false.
  bool AdsAllowed() const { return !AdsDisable() && CanAdsByRemote; }
  void OnIncentivizedAdHidden();
  void OnIncentivizedAdResult();
  void onShowIncentivizedAdCompleted();
};
