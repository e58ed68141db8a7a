/*
 * Implements the application facade: stored switches, start-up, ad and analytics shortcuts, login,
 * reminders, remote configuration and the entry points for native callbacks. Awake adds the sound
 * and online-time components, then starts the configuration request, a coroutine that schedules
 * itself again after a failed transfer. A received document is kept in mRemoteJsonData, and the
 * GetRemote functions read from it with a fallback for missing or mistyped values. Native
 * callbacks update the ad state where needed and pass the news on through static events, which is
 * also how Login learns its result.
 */
#include "shell/TovApplication.h"

#include <climits>
#include <filesystem>
#include <stdexcept>

#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Contained.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/Settings.h"
#include "engine/platform/Url.h"
#include "shell/Archive.h"
#include "shell/OnlineTime.h"
#include "shell/ShellAnalytics.h"
#include "shell/PromotionSetup.h"
#include "shell/Sound2D.h"

// The events are static, so a subscription does not end with the component; whoever subscribes has
// to remove itself.
engine::Event<const std::string&> TovApplication::onLoginSucceed;
engine::Event<const std::string&> TovApplication::onLoginFailed;
engine::Event<> TovApplication::onBannerWasShowed;
engine::Event<> TovApplication::onBannerWasClicked;
engine::Event<> TovApplication::onADWasClicked;
engine::Event<> TovApplication::onDidShowAd;
engine::Event<> TovApplication::onDidHideAd;
engine::Event<> TovApplication::onDidCompleteAdRewards;
engine::Event<> TovApplication::onDidCompleteAdRewardsFailed;
engine::Event<> TovApplication::onGetRemoteParamsCompleted;
engine::Event<> TovApplication::onGetRemoteParamsFailed;
engine::Event<> TovApplication::onGetRemoteParamsError;
engine::Event<> TovApplication::onRequestAppTrackingTransparencyAuthorization;
engine::Event<> TovApplication::onWithdrawSucceed;
engine::Event<const std::string&> TovApplication::onWithdrawFailed;

namespace {

namespace fs = std::filesystem;
using engine::Log;

// Drops the subscribers of the events above. An event added there needs a line here, or its old
// handlers would survive a reset.
[[maybe_unused]] const bool kReset = engine::Engine::AddProcessReset([] {
  TovApplication::onLoginSucceed.Clear();
  TovApplication::onLoginFailed.Clear();
  TovApplication::onBannerWasShowed.Clear();
  TovApplication::onBannerWasClicked.Clear();
  TovApplication::onADWasClicked.Clear();
  TovApplication::onDidShowAd.Clear();
  TovApplication::onDidHideAd.Clear();
  TovApplication::onDidCompleteAdRewards.Clear();
  TovApplication::onDidCompleteAdRewardsFailed.Clear();
  TovApplication::onGetRemoteParamsCompleted.Clear();
  TovApplication::onGetRemoteParamsFailed.Clear();
  TovApplication::onGetRemoteParamsError.Clear();
  TovApplication::onRequestAppTrackingTransparencyAuthorization.Clear();
  TovApplication::onWithdrawSucceed.Clear();
  TovApplication::onWithdrawFailed.Clear();
});

constexpr const char* kAdsDisableKey = "AdsDisable";
constexpr const char* kTapticKey = "IsTapticImpactOpened";
constexpr const char* kRemoteHostSetting = "remoteConfig.host";
const bool kRemoteHostDeclared = engine::Settings::Declare(
    kRemoteHostSetting, "the configuration server, https://... (plain http only to the loopback host)");
// Ends in a slash because the application identifier is appended directly.
constexpr const char* kRemotePath = "/api/game/v1/config/cloudconfig/";
// A server that accepts the connection and never answers still ends in a retry.
constexpr float kRemoteTimeout = 30;
// Real documents are a few KiB; anything near this is not one.
constexpr uint64_t kRemoteMaxBody = uint64_t{1} << 20;

// The name of a device property that may carry the owner's name, so the
// device report leaves it out.
constexpr std::string_view kPersonalDeviceProperty = "deviceName";

// Gives the full path for functions that take one; the file store itself is addressed by the bare
// name.
fs::path PersistentFile(std::string_view name) { return fs::path(engine::Application::persistentDataPath()) / name; }

}  // namespace

// --- Stored switches.

bool TovApplication::AdsDisable() { return Archive::GetBool(kAdsDisableKey, false); }

void TovApplication::SetAdsDisable(bool disable) {
  Archive::SetBool(kAdsDisableKey, disable);
  // Saved at once, so the choice does not depend on a later save.
  Archive::Save();
}

void TovApplication::SetIsTapticImpactOpened(bool opened) {
  // The field mirrors the stored value and is loaded once in Awake, so the two must be changed
  // together.
  mIsTapticImpactOpened = opened;
  Archive::SetBool(kTapticKey, opened);
  Archive::Save();
}

// --- Creation.

void TovApplication::Awake() {
  gameObject()->SetName(kObjectName);
  // Impact feedback counts as on until the player has stored a choice.
  mIsTapticImpactOpened = Archive::GetBool(kTapticKey, true);
  // The attach function is optional; when it is set, it runs before the components below are
  // added.
  if (const auto attach = PromotionSetup::installed().attach) attach(gameObject());
  gameObject()->AddComponent<Sound2D>();
  gameObject()->AddComponent<OnlineTime>();
  RequestRemoteParams();
  // Keeps the object, with its sound, its timers and the retry of the configuration request,
  // across scene changes.
  engine::DontDestroyOnLoad(gameObject());
  ReportDeviceInfo();
}

void TovApplication::ReportDeviceInfo() {
  // The ordered type keeps the properties in the order the device lists them; the plain JSON type
  // would sort them by name.
  nlohmann::ordered_json report = nlohmann::ordered_json::object();
  for (const auto& [name, value] : engine::Device::Info().SystemProperties())
    if (name != kPersonalDeviceProperty) report[name] = value;
  const std::string text = report.dump(2);
  Log::Info("[SystemInfo:]{}", text);
  AnalyticsCustom(ShellAnalytics::kSystemInfo, AnalyticsParams{{"content", text}});
}

void TovApplication::OnDestroy() { UnsubscribeAll(); }

void TovApplication::UnsubscribeAll() {
  // Both login handlers are registered under the address of _loginCallback, so that address is
  // enough to remove them. They capture this and must be gone before the object is.
  onLoginSucceed.Remove(&_loginCallback);
  onLoginFailed.Remove(&_loginCallback);
}

// --- Forms without a tag, and the facade's own behaviour.

void TovApplication::DisableAds() {
  // The switch is stored before the banner is hidden; hiding alone would not outlast the session.
  SetAdsDisable(true);
  HideBanner();
}

// The forms without a tag supply a fixed one and forward to the tagged forms, so ad behaviour
// needs changing only there.
void TovApplication::ShowBanner(bool isTop) { ShowBanner(isTop, "Banner"); }
void TovApplication::ShowInterstitialAd(Action completed) { ShowInterstitialAdForTag("Interstitial", std::move(completed)); }
void TovApplication::ShowInterstitialAd() { ShowInterstitialAdForTag("Interstitial", nullptr); }
void TovApplication::ShowInterstitialAdForTag(const std::string& tag) { ShowInterstitialAdForTag(tag, nullptr); }
bool TovApplication::IsInterstitialAdAvailable() { return IsInterstitialAdAvailableForTag("Interstitial"); }

void TovApplication::ShowIncentivizedAd(RewardAction completed, float maxWaitingtimeForRewards) {
  ShowIncentivizedAdForTag("Incentivized", std::move(completed), maxWaitingtimeForRewards);
}
// Without an explicit limit, the wait for the reward is passed on as 2.
void TovApplication::ShowIncentivizedAd(RewardAction completed) {
  ShowIncentivizedAdForTag("Incentivized", std::move(completed), 2);
}
void TovApplication::ShowIncentivizedAdForTag(const std::string& tag, RewardAction completed) {
  ShowIncentivizedAdForTag(tag, std::move(completed), 2);
}
bool TovApplication::IsIncentivizedAdAvailable() { return IsIncentivizedAdAvailableForTag("Incentivized"); }

void TovApplication::ShowNativeAd(int pixelY) { ShowNativeAd("NativeAd", pixelY); }

// Wraps the single pair in a parameter set, so that it goes the same way as an event with several
// parameters.
void TovApplication::AnalyticsCustom(const std::string& eventName, const std::string& key,
                                     const AnalyticsValue& value) {
  AnalyticsParams parameters;
  parameters.Set(key, value);
  AnalyticsCustom(eventName, Parameters(std::move(parameters)));
}

// Passes no parameter set at all, which is distinct from passing an empty one.
void TovApplication::AnalyticsCustom(const std::string& eventName) { AnalyticsCustom(eventName, std::nullopt); }

// The engine has no social interface, so no player is ever signed in to a leaderboard.
void TovApplication::ReportScoreToLeaderboard(int64_t, const std::string&) {}
bool TovApplication::ShowLeaderboard() { return false; }

std::string TovApplication::identifier() { return engine::Application::identifier(); }
std::string TovApplication::version() { return engine::Application::version(); }

// Mobile platforms share one name here, while platform() below tells them apart: Android gives
// "app" here and "android" there.
std::string TovApplication::hostPlatform() {
  if (engine::Application::isMobilePlatform()) return "app";
  return std::string(engine::RuntimePlatformName(engine::Application::platform()));
}

std::string TovApplication::platform() {
  switch (engine::Application::platform()) {
    case engine::RuntimePlatform::OSXPlayer: return "mac";
    case engine::RuntimePlatform::WindowsPlayer: return "windows";
    case engine::RuntimePlatform::IPhonePlayer: return "ios";
    case engine::RuntimePlatform::Android: return "android";
    default: return std::string(engine::RuntimePlatformName(engine::Application::platform()));
  }
}

// Asks no account service: with subscribers present it raises success directly, with a fixed
// message.
void TovApplication::Login() {
  if (!onLoginSucceed.empty()) onLoginSucceed.Raise("test=> login succeed!");
}

void TovApplication::Login(ResultAction callback) {
  _loginCallback = std::move(callback);
  // Removing first makes a second login replace the handler of one still waiting, whose callback
  // was overwritten above and is not called.
  onLoginSucceed.Remove(&_loginCallback);
  onLoginSucceed.Add(&_loginCallback, [this](const std::string& msg) {
    onLoginSucceed.Remove(&_loginCallback);
    // The member is emptied before the call, so the callback runs once and may itself start
    // another login without its new callback being wiped afterwards.
    if (ResultAction callback = std::exchange(_loginCallback, nullptr)) callback(true, msg);
  });
  onLoginFailed.Remove(&_loginCallback);
  // After a success this handler stays registered but finds _loginCallback empty and does nothing;
  // the next login replaces it.
  onLoginFailed.Add(&_loginCallback, [this](const std::string& msg) {
    onLoginFailed.Remove(&_loginCallback);
    if (ResultAction callback = std::exchange(_loginCallback, nullptr)) callback(false, msg);
  });
  // Must come last: the plain Login raises the event before it returns, so the handlers have to be
  // in place already.
  Login();
}

// Shows no prompt; the callback runs before this returns, so callers waiting for the answer can go
// on.
void TovApplication::RequestAppTrackingTransparencyAuthorization(Action callback) {
  if (callback) callback();
}

void TovApplication::CallAndroid(const std::string&, const std::vector<engine::JavaValue>&) {
  Log::Info("CallAndroid only works on Android !");
}

std::optional<engine::JavaValue> TovApplication::CallAndroidValue(const std::string&,
                                                                  const std::vector<engine::JavaValue>&) {
  Log::Info("CallAndroid<T> only works on Android !");
  return std::nullopt;
}

void TovApplication::Withdraw(WithdrawWay, int, ResultAction callback) {
  // The refusal is reported through the callback, so a caller waiting for a result still gets one.
  if (callback) callback(false, "Platform not supported !");
}

void TovApplication::InstallApk(const std::string&) { Log::Info("InstallApk only works on Android !"); }

void TovApplication::WriteAllText(const std::string& fileName, const std::string& str) {
  if (!engine::PersistentStorage::Current().files().WriteText(fileName, str)) Log::Error("WriteAllText {} failed", fileName);
}

std::optional<std::string> TovApplication::ReadAllText(const std::string& fileName) {
  const engine::FileStore& files = engine::PersistentStorage::Current().files();
  // A missing file gives nullopt without an attempt to read it.
  if (!files.Exists(fileName)) return std::nullopt;
  return files.ReadText(fileName);
}

void TovApplication::SetFrameRate(int fps) { engine::Application::SetTargetFrameRate(fps); }

// --- Icon and share helpers.

void TovApplication::Share(const std::optional<std::string>& text, const engine::Texture& image) {
  const std::vector<uint8_t> png = image.EncodePng();
  // The file name is fixed, so each share overwrites the image of the one before. An empty
  // encoding or a failed write ends the share here.
  if (png.empty() || !engine::PersistentStorage::Current().files().WriteBytes("temp_share_image.png", png)) {
    Log::Error("the share image could not be written");
    return;
  }
  Share(text, PersistentFile("temp_share_image.png").string());
}

std::shared_ptr<const engine::Texture> TovApplication::appIcon() {
  // Only a decoded icon is cached; after a failure the next call tries the file again.
  if (mAppIcon) return mAppIcon;
  constexpr const char* kIconFile = "appicon.png";
  // An icon is small; a bigger file is not one.
  constexpr uint64_t kMaxIconBytes = uint64_t{4} << 20;
  const engine::FileStore& files = engine::PersistentStorage::Current().files();
  // Made only where nothing is (a link there is refused, once, and left alone).
  if (!files.Exists(kIconFile) && files.Resolve(kIconFile)) SaveAppIcon2Png(PersistentFile(kIconFile).string());
  // Only a regular file of the folder is read; anything else is refused with a warning naming it.
  const std::optional<std::vector<uint8_t>> bytes = files.ReadBytes(kIconFile, kMaxIconBytes);
  if (!bytes) return nullptr;
  std::shared_ptr<engine::Texture> icon = engine::Texture::Decode(*bytes);
  if (!icon) {
    Log::Warning("the app icon file is not an image");
    return nullptr;
  }
  mAppIcon = std::move(icon);
  return mAppIcon;
}

// --- Local reminders.

std::string TovApplication::getRandomString(const std::string& message) {
  // Cuts the message at each "|||" and picks one piece at random: "a|||b|||c" gives the pieces a,
  // b and c.
  std::vector<std::string> pieces;
  size_t start = 0;
  for (size_t at = message.find("|||"); at != std::string::npos; at = message.find("|||", start)) {
    pieces.push_back(message.substr(start, at - start));
    // Skips the three characters of the separator.
    start = at + 3;
  }
  // Adds the rest after the last separator, or the whole message when there is none, so the list
  // has at least one piece even for an empty message.
  pieces.push_back(message.substr(start));
  // The upper end is taken as exclusive: three pieces give an index of 0, 1 or 2.
  return pieces[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pieces.size())))];
}

void TovApplication::AddCommonLocalNotifications(const std::string& morrowMsg, const std::string& day357Msg,
                                                 const std::string& day468Msg) {
  // One reading of the clock serves all the reminders, so their waits are measured from the same
  // moment.
  const int64_t nowMilliseconds = engine::WallClock::NowUnixMilliseconds();
  const engine::LocalDateTime today = engine::WallClock::ToLocal(engine::WallClock::WholeSeconds(nowMilliseconds));
  // Schedules one of the message's variants at the full hour, the given number of days from today,
  // in local time.
  auto add = [&](const std::string& message, int days, int hour) {
    engine::LocalDateTime target = today;
    // The day may run past the end of the month, such as 30 + 2 = 32; FromLocal has to resolve
    // that or return nothing.
    target.day += days;
    target.hour = hour;
    target.minute = 0;
    target.second = 0;
    const std::optional<int64_t> at = engine::WallClock::FromLocal(target);
    if (!at) {
      Log::Warning("a reminder {} days ahead is beyond the calendar and is not added", days);
      return;
    }
    // Whole seconds to the target from now with its milliseconds, the fraction cut off.
    const int64_t waitSeconds = (*at * 1000 - nowMilliseconds) / 1000;
    AddLocalNotification(getRandomString(message), static_cast<float>(waitSeconds));
  };
  // Late at night "tomorrow" is still the day that has begun.
  const bool earlyMorning = today.hour <= 5;
  // At 03:00 the reminder comes at 22:00 the same day, 19 hours ahead; at 23:30 it comes at 22:00
  // the next day, 22.5 hours ahead. At other times it comes exactly 24 hours (86400 s) later.
  if (earlyMorning)
    add(morrowMsg, 0, 22);
  else if (today.hour == 23)
    add(morrowMsg, 1, 22);
  else
    AddLocalNotification(getRandomString(morrowMsg), 86400);
  // Counting today as day 1, offsets 2, 4 and 6 are days 3, 5 and 7 at noon, and offsets 3, 5 and
  // 7 are days 4, 6 and 8 at 18:00. In the early morning the previous day still counts as day 1,
  // so all offsets are one less.
  const int first = earlyMorning ? 1 : 2;
  for (int i = 0; i < 3; ++i) add(day357Msg, first + 2 * i, 12);
  for (int i = 0; i < 3; ++i) add(day468Msg, first + 1 + 2 * i, 18);
}

// --- Remote configuration.

void TovApplication::RequestRemoteParams() {
  // Ads are allowed until a document says otherwise; this also holds while a retry is under way.
  CanAdsByRemote = true;
  StartCoroutine(RemoteParamsRoutine());
}

engine::Routine TovApplication::RemoteParamsRoutine() {
  const std::string tag = appTag();
  // Used only in the log message, so the tag is left unescaped here.
  const std::string package = identifier() + "?tag=" + tag;
  const std::optional<std::string> host = engine::Settings::Require(kRemoteHostSetting);
  // A missing or unacceptable address ends the routine without a retry, since waiting would not
  // change the setting.
  if (!host) co_return;
  if (!engine::IsSecureOrLoopbackUrl(*host)) {
    Log::Error("the remote configuration server must be reached over https; no request is made");
    co_return;
  }
  // Trailing slashes are cut because kRemotePath begins with one.
  std::string base = *host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  auto request =
      engine::HttpRequest::Get(base + kRemotePath + identifier() + "?tag=" + engine::EscapeUrlComponent(tag));
  // A redirect must keep to the rule of the address itself, or its host would decide the kill switch.
  request->SetTimeout(kRemoteTimeout).SetMaxBodySize(kRemoteMaxBody).SetSecureRedirectsOnly(true);
  request->Send();
  co_await request->Wait();

  // A 3xx reply that is not followed is not the configuration either.
  if (!request->ok() || request->status() >= 300) {
    Log::Warning("failed to get cloud data {0}, retry after {1} seconds", package, mNextRequestRemoteParamsTime);
    // A fresh request is scheduled and this routine ends, so attempts do not overlap through the
    // retry.
    Invoke("RequestRemoteParams", static_cast<float>(mNextRequestRemoteParamsTime), [this] { RequestRemoteParams(); });
    // The wait doubles with each failure, so 5 s would be followed by 10 and 20. Above INT_MAX / 2
    // (1073741823) doubling would overflow, so it stays at INT_MAX.
    mNextRequestRemoteParamsTime =
        mNextRequestRemoteParamsTime > INT_MAX / 2 ? INT_MAX : mNextRequestRemoteParamsTime * 2;
    // Raised for each failed attempt, after the retry is scheduled, so a subscriber that throws
    // cannot prevent it.
    onGetRemoteParamsFailed.Raise();
    co_return;
  }
  OnRemoteParamsReceived(request->body());
  // Only an explicit false stops the application. A missing key, another type or a document that
  // failed to parse gives the default, true. The exception after Quit ends the routine with an
  // error and not as a normal completion.
  if (!GetRemoteBool("game_run", true)) {
    engine::Application::Quit();
    throw std::runtime_error(std::string(52, '#'));
  }
}

void TovApplication::OnRemoteParamsReceived(const std::string& body) {
  Log::Info("succeeded to get cloud data.");
  engine::JsonInput parsed = engine::ParseJsonInput(body);
  std::optional<engine::Json>& document = parsed.value;
  // Valid JSON that is not an object, such as an array, is refused too, because settings are
  // looked up by key.
  if (!document || !document->is_object()) {
    Log::Error("cloud data parse error:{}", document ? "the document is not a JSON object" : parsed.error);
    // The earlier document is dropped, so the getters return their fallbacks from here on. No
    // retry follows, as the transfer itself succeeded.
    mRemoteJsonData.reset();
    onGetRemoteParamsError.Raise();
    return;
  }
  // The document and the ad switch are set before the event, so subscribers already read the new
  // values.
  mRemoteJsonData = std::move(document);
  CanAdsByRemote = GetRemoteBool("ads", true);
  // A failing subscriber is its own fault; the document stays valid for the others.
  onGetRemoteParamsCompleted.RaiseEach([](const std::exception_ptr& error) {
    engine::Contained::Report("a subscriber of onGetRemoteParamsCompleted", "TovApplication", error);
  });
}

// The pointer leads into the stored document and is valid only until that is replaced or reset. A
// key holding JSON null is found, but the typed getters refuse it by its type.
const engine::Json* TovApplication::RemoteValue(const std::string& key) const {
  if (!mRemoteJsonData || !mRemoteJsonData->is_object() || mRemoteJsonData->empty()) return nullptr;
  const auto found = mRemoteJsonData->find(key);
  return found == mRemoteJsonData->end() ? nullptr : &*found;
}

bool TovApplication::GetRemoteBool(const std::string& key, bool defaultValue) const {
  const engine::Json* value = RemoteValue(key);
  // There is no conversion: 1 or "true" is not a boolean and gives the default.
  return value && value->is_boolean() ? value->get<bool>() : defaultValue;
}

template <typename T>
T TovApplication::HeldRemote(const std::string& key, double value, const engine::ValueRange<T>& range) const {
  const auto held = range.Hold(value);
  // insert reports true only the first time a key and value pair is seen, so a setting read over
  // and over is warned about once, and again only when its value changes.
  if (!held.problem.empty() && mRemoteValuesWarned.insert(fmt::format("{}={}", key, value)).second)
    engine::Log::Warning("remote setting '{}': {} {}", key, value, held.problem);
  return held.value;
}

int32_t TovApplication::GetRemoteInt(const std::string& key, const engine::ValueRange<int32_t>& range) const {
  const engine::Json* value = RemoteValue(key);
  // A number written with a fraction or exponent, such as 3.0, is held as floating point and gives
  // the fallback.
  if (!value || !value->is_number_integer()) return range.fallback;
  // As a double, so that a value past 32 bits is still held to the range.
  return HeldRemote(key, value->is_number_unsigned() ? static_cast<double>(value->get<uint64_t>())
                                                     : static_cast<double>(value->get<int64_t>()),
                    range);
}

float TovApplication::GetRemoteFloat(const std::string& key, const engine::ValueRange<float>& range) const {
  const engine::Json* value = RemoteValue(key);
  // The reverse of the integer getter: a plain 3 is held as an integer and gives the fallback, so
  // a setting read here has to be written as 3.0.
  if (!value || !value->is_number_float()) return range.fallback;
  return HeldRemote(key, value->get<double>(), range);
}

std::string TovApplication::GetRemoteString(const std::string& key, const std::string& defaultValue) const {
  const engine::Json* value = RemoteValue(key);
  return value && value->is_string() ? value->get<std::string>() : defaultValue;
}

// --- Native callbacks.

void TovApplication::callback_loginSucceed(const std::string& msg) {
  Log::Info("NAV-callback_loginSucceed");
  onLoginSucceed.Raise(msg);
}

void TovApplication::callback_loginFailed(const std::string& msg) {
  Log::Info("NAV-callback_loginFailed");
  onLoginFailed.Raise(msg);
}

void TovApplication::callback_bannerWasShowed(const std::string&) {
  Log::Info("NAV-callback_bannerWasShowed");
  onBannerWasShowed.Raise();
}

void TovApplication::callback_bannerWasClicked(const std::string&) {
  Log::Info("NAV-callback_bannerWasClicked");
  onBannerWasClicked.Raise();
}

void TovApplication::callback_didShowAdWithTag(const std::string&) {
  Log::Info("NAV-callback_didShowAdWithTag");
  // Cleared when an ad opens, so that a reward from an earlier ad is not counted for this one.
  HasGettedADRewards = false;
  // Silences the game through the listener, which leaves the mute switches and the volumes of the
  // single sources untouched.
  engine::AudioListener::SetVolume(0);
  onDidShowAd.Raise();
}

void TovApplication::callback_didHideAdWithTag(const std::string&) {
  Log::Info("NAV-callback_didHideAdWithTag");
  // Sets full volume, not the level from before the ad, so any other listener volume is lost here.
  engine::AudioListener::SetVolume(1);
  onDidHideAd.Raise();
}

void TovApplication::callback_didCompleteAdWithTag(const std::string&) {
  Log::Info("NAV-callback_didCompleteAdWithTag");
  // Set before the event, so subscribers that check the flag see the reward.
  HasGettedADRewards = true;
  onDidCompleteAdRewards.Raise();
}

void TovApplication::callback_didFailToCompleteAdWithTag(const std::string&) {
  Log::Info("NAV-callback_didFailToCompleteAdWithTag");
  HasGettedADRewards = false;
  onDidCompleteAdRewardsFailed.Raise();
}

void TovApplication::callback_didClickAdWithTag(const std::string&) {
  Log::Info("NAV-callback_didClickAdWithTag");
  onADWasClicked.Raise();
}

void TovApplication::callback_request_att(const std::string&) { onRequestAppTrackingTransparencyAuthorization.Raise(); }

void TovApplication::callback_withdrawSucceed(const std::string&) {
  Log::Info("NAV-callback_withdrawSucceed");
  onWithdrawSucceed.Raise();
}

void TovApplication::callback_withdrawFailed(const std::string& msg) {
  Log::Info("NAV-callback_withdrawFailed");
  onWithdrawFailed.Raise(msg);
}

// Binds each native callback under its method name. A new callback needs an entry here to be
// reachable by name, and renaming one means changing the string its caller uses.
ENGINE_REGISTER_CLASS(TovApplication, engine::Behaviour) {
  c.Method("callback_loginSucceed", &TovApplication::callback_loginSucceed);
  c.Method("callback_loginFailed", &TovApplication::callback_loginFailed);
  c.Method("callback_bannerWasShowed", &TovApplication::callback_bannerWasShowed);
  c.Method("callback_bannerWasClicked", &TovApplication::callback_bannerWasClicked);
  c.Method("callback_didShowAdWithTag", &TovApplication::callback_didShowAdWithTag);
  c.Method("callback_didHideAdWithTag", &TovApplication::callback_didHideAdWithTag);
  c.Method("callback_didCompleteAdWithTag", &TovApplication::callback_didCompleteAdWithTag);
  c.Method("callback_didFailToCompleteAdWithTag", &TovApplication::callback_didFailToCompleteAdWithTag);
  c.Method("callback_didClickAdWithTag", &TovApplication::callback_didClickAdWithTag);
  c.Method("callback_request_att", &TovApplication::callback_request_att);
  c.Method("callback_withdrawSucceed", &TovApplication::callback_withdrawSucceed);
  c.Method("callback_withdrawFailed", &TovApplication::callback_withdrawFailed);
}
