/*
 * Carries the facade's operations to static methods of a Java bridge class, while generic calls by
 * method name go to the activity object that this class hands out. Awake obtains both, so it has
 * to run before the operations that use them. Ads and withdrawals finish later: the request stores
 * its callback in a member and adds handlers to the facade's static events, and the handler that
 * fires removes itself and runs the stored callback. The address of that member is the key for
 * adding and removing handlers, so a new request replaces the pending one of its kind.
 */
#include "shell/TovApplicationAndroidImp.h"

#include <algorithm>
#include <cctype>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "shell/PromotionSetup.h"

namespace {

using engine::Log;

// The sizes are compared first because std::equal reads as many characters from b as a has. The
// casts to unsigned char are needed since std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The timer's name. Invoke, IsInvoking and CancelInvoke must all use this one, as it is how a late
// reward message finds the waiting completion.
constexpr const char* kRewardedCompletion = "onShowIncentivizedAdCompleted";

}  // namespace

// Joins keys and values into one flat string with "#%#" after each: a=1 and b=2 become
// "a#%#1#%#b#%#2". Nothing is escaped, so a key or value must not contain the separator itself.
std::string TovApplicationAndroidImp::PackParameters(const AnalyticsParams& parameters) {
  std::string packed;
  for (const auto& [key, value] : parameters.entries()) packed += key + "#%#" + AnalyticsValueText(value) + "#%#";
  // Drops the trailing separator, which is three characters long. With no entries there is none to
  // drop, and the result stays empty.
  if (!packed.empty()) packed.resize(packed.size() - 3);
  return packed;
}

// Asks the native side until a name matches, then answers from mChannel. Channel::none doubles as
// "not known yet", so an unmatched text, or the text "none", is asked for again on the next call.
TovApplication::Channel TovApplicationAndroidImp::channel() {
  if (mChannel != Channel::none) return mChannel;
  const std::string text = mJavaClassUBridge.CallStatic<std::string>("GetChannel");
  for (const auto& [name, value] : engine::EnumNames<Channel>().entries())
    if (EqualsIgnoringCase(name, text)) return mChannel = value;
  Log::Warning("the native channel '{}' names no channel", text);
  return Channel::none;
}

void TovApplicationAndroidImp::Awake() {
  // The bridge class comes first because the activity is fetched through it, and both are set
  // before the base Awake so that native calls made from there have their targets.
  mJavaClassUBridge = engine::JavaClass(sUBridgeAndroidJavaClassName);
  mJavaClassAppActivity = mJavaClassUBridge.CallStatic<engine::JavaObject>("GetAppActivity");
  TovApplication::Awake();
}

// The events are static and their handlers capture this object, so a handler left behind would run
// on a destroyed one. Each key added in this file needs its matching removal here.
void TovApplicationAndroidImp::UnsubscribeAll() {
  TovApplication::UnsubscribeAll();
  onDidHideAd.Remove(&_lastCompleteInterstitialAdCallback);
  onDidHideAd.Remove(&_lastCompleteIncentivizedADCallback);
  onDidCompleteAdRewards.Remove(&_lastCompleteIncentivizedADCallback);
  onDidCompleteAdRewardsFailed.Remove(&_lastCompleteIncentivizedADCallback);
  onWithdrawSucceed.Remove(&_WithdrawCallback);
  onWithdrawFailed.Remove(&_WithdrawCallback);
}

void TovApplicationAndroidImp::ShowAdDebugger() { mJavaClassUBridge.CallStatic("ShowAdDebugger"); }

void TovApplicationAndroidImp::ShowBanner(bool isTop, const std::string& tag) {
  // Only showing is gated. Hiding a banner goes through regardless, so one already on screen can
  // still be taken down after ads are switched off.
  if (!AdsAllowed()) return;
  mJavaClassUBridge.CallStatic("ShowBanner", isTop, tag);
}

void TovApplicationAndroidImp::HideBanner() { mJavaClassUBridge.CallStatic("HideBanner"); }
void TovApplicationAndroidImp::SetBannerVisible(bool visible) { mJavaClassUBridge.CallStatic("SetBannerVisible", visible); }

bool TovApplicationAndroidImp::IsInterstitialAdAvailableForTag(const std::string& tag) {
  return AdsAllowed() && mJavaClassUBridge.CallStatic<bool>("IsInterstitialAdAvailableForTag", tag);
}

// Ads are served one at a time: the native messages carry no usable tag,
// so each applies to the ad shown last and a new request replaces the
// pending callback.
void TovApplicationAndroidImp::ShowInterstitialAdForTag(const std::string& tag, Action completed) {
  if (!IsInterstitialAdAvailableForTag(tag)) {
    // With no ad to show, the completion runs at once, so a caller that continues its flow from it
    // isn't left waiting. A callback pending from an earlier ad stays untouched.
    if (completed) completed();
    return;
  }
  onDidHideAd.Remove(&_lastCompleteInterstitialAdCallback);
  onDidHideAd.Add(&_lastCompleteInterstitialAdCallback, [this] {
    onDidHideAd.Remove(&_lastCompleteInterstitialAdCallback);
    // The member is emptied before the call, so the callback runs once and may itself request
    // another ad without its new callback being overwritten.
    if (Action callback = std::exchange(_lastCompleteInterstitialAdCallback, nullptr)) callback();
  });
  _lastCompleteInterstitialAdCallback = std::move(completed);
  mJavaClassUBridge.CallStatic("ShowInterstitialAdForTag", tag);
}

bool TovApplicationAndroidImp::IsIncentivizedAdAvailableForTag(const std::string& tag) {
  // Checks just the remote switch and not AdsAllowed, unlike the interstitial, banner and native
  // ad checks.
  return CanAdsByRemote && mJavaClassUBridge.CallStatic<bool>("IsIncentivizedAdAvailableForTag", tag);
}

// A reward message may come after the ad has closed: the completion waits
// up to the grace delay for it before reporting no reward.
void TovApplicationAndroidImp::ShowIncentivizedAdForTag(const std::string& tag, RewardAction completed,
                                                        float maxWaitingtimeForRewards) {
  _DelayCompleted = maxWaitingtimeForRewards;
  _lastCompleteIncentivizedADCallback = std::move(completed);
  const void* key = &_lastCompleteIncentivizedADCallback;
  onDidHideAd.Remove(key);
  onDidHideAd.Add(key, [this] { OnIncentivizedAdHidden(); });
  onDidCompleteAdRewards.Remove(key);
  onDidCompleteAdRewards.Add(key, [this] { OnIncentivizedAdResult(); });
  onDidCompleteAdRewardsFailed.Remove(key);
  onDidCompleteAdRewardsFailed.Add(key, [this] { OnIncentivizedAdResult(); });
  // Stops a timer still running for the previous ad, which would otherwise complete this request
  // early.
  CancelInvoke(kRewardedCompletion);
  mJavaClassUBridge.CallStatic("ShowIncentivizedAdForTag", tag);
}

// If the timer is running, the ad has already closed and the completion runs now. Otherwise the ad
// is still open, and a zero delay makes its closing complete at once. With a delay of 2, an ad
// closing at second 10 and a result at second 11 complete at 11; without a result they complete at
// 12.
void TovApplicationAndroidImp::OnIncentivizedAdResult() {
  if (IsInvoking(kRewardedCompletion)) {
    CancelInvoke(kRewardedCompletion);
    onShowIncentivizedAdCompleted();
  } else {
    _DelayCompleted = 0;
  }
}

void TovApplicationAndroidImp::OnIncentivizedAdHidden() {
  if (_DelayCompleted > 0)
    Invoke(kRewardedCompletion, _DelayCompleted, [this] { onShowIncentivizedAdCompleted(); });
  else
    onShowIncentivizedAdCompleted();
}

// Reached from the closing, a late result or the timer. Removing the three handlers first keeps
// later messages from completing the same request again, and the result is whatever
// HasGettedADRewards holds at this moment.
void TovApplicationAndroidImp::onShowIncentivizedAdCompleted() {
  const void* key = &_lastCompleteIncentivizedADCallback;
  onDidHideAd.Remove(key);
  onDidCompleteAdRewards.Remove(key);
  onDidCompleteAdRewardsFailed.Remove(key);
  if (RewardAction callback = std::exchange(_lastCompleteIncentivizedADCallback, nullptr))
    callback(HasGettedADRewards);
}

bool TovApplicationAndroidImp::IsNativeAdReady() {
  return AdsAllowed() && mJavaClassUBridge.CallStatic<bool>("IsNativeAdReady");
}

void TovApplicationAndroidImp::ShowNativeAd(const std::string& tag, int pixelY) {
  mJavaClassUBridge.CallStatic("ShowNativeAd", tag, pixelY);
}

void TovApplicationAndroidImp::HideNativeAd() { mJavaClassUBridge.CallStatic("HideNativeAd"); }

void TovApplicationAndroidImp::SendEmail(const std::string& subject, const std::string& recipients,
                                         const std::string& emailBody) {
  mJavaClassUBridge.CallStatic("SendEmail", subject, recipients, emailBody);
}

void TovApplicationAndroidImp::SetKeyValue2NativeCode(const std::string& key, const std::string& value) {
  mJavaClassUBridge.CallStatic("SetKeyValue2NativeCode", key, value);
}

std::optional<std::string> TovApplicationAndroidImp::GetKeyValueFromNativeCode(const std::string& key) {
  return mJavaClassUBridge.CallStatic<std::optional<std::string>>("GetKeyValueFromNativeCode", key);
}

void TovApplicationAndroidImp::QuitApp() { mJavaClassUBridge.CallStatic("QuitApp"); }
void TovApplicationAndroidImp::RateByUrl() { mJavaClassUBridge.CallStatic("RateByUrl"); }
// There is no in-game rating on this implementation; the call only writes a log line.
void TovApplicationAndroidImp::RateInGame() { Log::Info("未提供内评价"); }

void TovApplicationAndroidImp::TapticImpact(TapticImpactType tapticImpactType) {
  // The player's stored vibration switch is checked here, so callers need not test it themselves.
  if (!IsTapticImpactOpened()) return;
  switch (tapticImpactType) {
    case TapticImpactType::Light: mJavaClassUBridge.CallStatic("TapticImpactLight"); break;
    case TapticImpactType::Medium: mJavaClassUBridge.CallStatic("TapticImpactMedium"); break;
    case TapticImpactType::Heavy: mJavaClassUBridge.CallStatic("TapticImpactHeavy"); break;
    case TapticImpactType::None: break;
  }
}

void TovApplicationAndroidImp::Share(const std::optional<std::string>& text, const std::string& imagePath) {
  mJavaClassUBridge.CallStatic("Share", text, imagePath);
}

void TovApplicationAndroidImp::AnalyticsCustomWithEventToken(const std::string& eventName,
                                                             const std::string& eventToken) {
  // The event is sent twice: first as a plain event without parameters, then together with its
  // token.
  AnalyticsCustom(eventName);
  mJavaClassUBridge.CallStatic("AnalyticsCustomWithEventToken", eventName, eventToken);
}

void TovApplicationAndroidImp::AnalyticsCustomSingleParam(const std::string& eventName,
                                                          const AnalyticsValue& parameter) {
  mJavaClassUBridge.CallStatic("AnalyticsCustomSingleParam", eventName, AnalyticsValueText(parameter));
}

void TovApplicationAndroidImp::AnalyticsCustom(const std::string& eventName, const Parameters& parameters) {
  // Absent parameters reach the native side as no value, whereas a present but empty set is sent
  // as an empty string.
  std::optional<std::string> packed;
  if (parameters) packed = PackParameters(*parameters);
  mJavaClassUBridge.CallStatic("AnalyticsCustom", eventName, packed);
}

bool TovApplicationAndroidImp::leaderboardSupported() {
  return mJavaClassUBridge.CallStatic<bool>("IsLeaderboardSupported");
}

void TovApplicationAndroidImp::ReportScoreToLeaderboard(int64_t score, const std::string& boardId) {
  mJavaClassUBridge.CallStatic("ReportScoreToLeaderboard", score, boardId);
}

bool TovApplicationAndroidImp::ShowLeaderboard() {
  mJavaClassUBridge.CallStatic("ShowLeaderboard");
  // The result tells whether leaderboards are supported, not whether one actually opened.
  return leaderboardSupported();
}

std::string TovApplicationAndroidImp::appTag() { return mJavaClassUBridge.CallStatic<std::string>("GetTag"); }
std::string TovApplicationAndroidImp::udid() { return mJavaClassUBridge.CallStatic<std::string>("GetUDID"); }
std::string TovApplicationAndroidImp::deviceInfo() {
  return mJavaClassUBridge.CallStatic<std::string>("GetDeviceInformation");
}
bool TovApplicationAndroidImp::debug() { return mJavaClassUBridge.CallStatic<bool>("IsDebug"); }

// Starts the native login, then hands the promotion client what it needs. The login result arrives
// separately, through the facade's callback handlers.
void TovApplicationAndroidImp::Login() {
  mJavaClassUBridge.CallStatic("Login");
  // The callbacks may outlive this object on the promotion client.
  const engine::Ref<TovApplicationAndroidImp> self(this);
  // In this order: the device information, then the icon (which may ask the native side to write it).
  const std::string deviceInfoJson = deviceInfo();
  std::shared_ptr<const engine::Texture> icon = appIcon();
  const auto setUp = PromotionSetup::installed().setUp;
  // Without an installed promotion client the work ends here, after the login has started and the
  // device information and icon have been read.
  if (!setUp) return;
  setUp(
      deviceInfoJson, std::move(icon),
      [self](const std::string& appid) {
        if (auto* app = self.Get()) app->PresentStoreProductView(appid);
      },
      [self](const std::string& filePath) {
        if (auto* app = self.Get()) app->InstallApk(filePath);
      },
      [self](bool fullScreenShowing) {
        // The banner is hidden while the client shows something full screen and made visible again
        // afterwards.
        if (auto* app = self.Get()) app->SetBannerVisible(!fullScreenShowing);
      });
}

void TovApplicationAndroidImp::WriteText2Pasteboard(const std::string& text) {
  mJavaClassUBridge.CallStatic("WritePasteboard", text);
}

void TovApplicationAndroidImp::SaveAppIcon2Png(const std::string& filepath) {
  mJavaClassUBridge.CallStatic("SaveAppIcon2Png", filepath);
}

void TovApplicationAndroidImp::CallAndroid(const std::string& methodName, const std::vector<engine::JavaValue>& args) {
  mJavaClassAppActivity.CallArgs(methodName, args);
}

// Supplies the raw result for the typed CallAndroid, which converts it. A missing activity is
// logged and gives no value instead of attempting the call.
std::optional<engine::JavaValue> TovApplicationAndroidImp::CallAndroidValue(
    const std::string& methodName, const std::vector<engine::JavaValue>& args) {
  if (mJavaClassAppActivity.isNull()) {
    Log::Error("Java call {} on a null activity", methodName);
    return std::nullopt;
  }
  return engine::NativeBridge::CallInstance(mJavaClassAppActivity.name(), methodName, args);
}

// The callback receives true with the fixed text "succeed", or false with the native message. It
// is stored before the native call so that an answer finds it in place.
void TovApplicationAndroidImp::Withdraw(WithdrawWay way, int amount, ResultAction callback) {
  _WithdrawCallback = std::move(callback);
  onWithdrawSucceed.Remove(&_WithdrawCallback);
  onWithdrawSucceed.Add(&_WithdrawCallback, [this] {
    onWithdrawSucceed.Remove(&_WithdrawCallback);
    if (_WithdrawCallback) _WithdrawCallback(true, "succeed");
  });
  onWithdrawFailed.Remove(&_WithdrawCallback);
  onWithdrawFailed.Add(&_WithdrawCallback, [this](const std::string& msg) {
    onWithdrawFailed.Remove(&_WithdrawCallback);
    if (_WithdrawCallback) _WithdrawCallback(false, msg);
  });
  // The way travels as its enum number, for example 20000 for weixin, so those values are part of
  // the contract with the native side.
  mJavaClassUBridge.CallStatic("Withdraw", static_cast<int32_t>(way), amount);
}

// Also called by the promotion client, through the function that Login passes to it.
void TovApplicationAndroidImp::InstallApk(const std::string& filePath) {
  mJavaClassUBridge.CallStatic("InstallApk", filePath);
}

ENGINE_REGISTER_CLASS(TovApplicationAndroidImp, TovApplication) {}
