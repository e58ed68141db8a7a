/*
 * Answers the facade's calls inside the process, mostly by writing log lines. Ad callbacks run
 * synchronously, before the show call returns, so a caller must have its own state ready first.
 * Availability is random and nothing remembers it: two queries in a row may disagree, and the show
 * calls that take a callback do not ask at all. Native key-values are the one state the operations
 * here share, written and read back through gameKeyValueMap. Channel and app tag come from the
 * engine's stored preferences.
 */
#include "shell/TovApplicationStandaloneImp.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"

using engine::Log;

// Range yields 0 or 1 here, its upper bound being left out, so 0 counts as true and 1 as false.
bool TovApplicationStandaloneImp::CoinFlip() { return engine::Random::Range(0, 2) == 0; }

TovApplication::Channel TovApplicationStandaloneImp::channel() {
  // Without a stored channel the text is "ios_appstore"; a stored text that names no Channel value
  // ends as Channel::none instead.
  const std::string text = engine::Prefs::GetString("channel", "ios_appstore");
  if (const Channel* found = engine::EnumNames<Channel>().Find(text)) return *found;
  return Channel::none;
}

void TovApplicationStandaloneImp::ManuallyInitializeAds(AdsType adsType) {
  Log::Info("手动初始化广告: {0}", engine::EnumNames<AdsType>().NameOf(adsType));
}

void TovApplicationStandaloneImp::ShowAdDebugger() { Log::Info("显示广告调试框!"); }

void TovApplicationStandaloneImp::ShowBanner(bool, const std::string&) {
  if (!AdsDisable()) Log::Info("ShowBanner");
}

// The tag only selects the two-argument overload, which ignores both arguments.
void TovApplicationStandaloneImp::ShowBanner(bool isTop) { ShowBanner(isTop, "banner"); }
void TovApplicationStandaloneImp::HideBanner() { Log::Info("HideBanner"); }

void TovApplicationStandaloneImp::SetBannerVisible(bool visible) {
  Log::Info("SetBannerVisible =>{}", visible ? "True" : "False");
}

void TovApplicationStandaloneImp::ShowInterstitialAd(Action completed) {
  // The callback comes before the log line, so whatever it logs appears above
  // "ShowInterstitialAd". An empty callback is skipped, which the overload without arguments
  // relies on when it passes nullptr.
  if (completed) completed();
  Log::Info("ShowInterstitialAd");
}

void TovApplicationStandaloneImp::ShowInterstitialAd() {
  if (IsInterstitialAdAvailable()) ShowInterstitialAd(nullptr);
}

void TovApplicationStandaloneImp::ShowInterstitialAdForTag(const std::string& tag, Action completed) {
  if (completed) completed();
  Log::Info("ShowInterstitialAd:{}", tag);
}

void TovApplicationStandaloneImp::ShowInterstitialAdForTag(const std::string& tag) {
  // With ads enabled about half of these calls do nothing, as the coin decides; with ads disabled
  // none gets through.
  if (IsInterstitialAdAvailableForTag(tag)) ShowInterstitialAdForTag(tag, nullptr);
}

bool TovApplicationStandaloneImp::IsInterstitialAdAvailableForTag(const std::string&) {
  // With ads disabled the && stops before the coin, so no random number is drawn.
  return !AdsDisable() && CoinFlip();
}

void TovApplicationStandaloneImp::ShowIncentivizedAdForTag(const std::string&, RewardAction completed, float) {
  // AdsDisable() is not consulted: the reward is paid even when the other ads are off.
  if (completed) completed(true);
  Log::Info("ShowIncentivizedAd");
}

// Unlike the interstitial query, this one can say yes while ads are disabled.
bool TovApplicationStandaloneImp::IsIncentivizedAdAvailableForTag(const std::string&) { return CoinFlip(); }
bool TovApplicationStandaloneImp::IsNativeAdReady() { return !AdsDisable() && CoinFlip(); }

void TovApplicationStandaloneImp::SendEmail(const std::string& subject, const std::string& recipients,
                                            const std::string& emailBody) {
  Log::Info("SendEmail: subject:{0}  recipients:{1} emailBody:{2}", subject, recipients, emailBody);
}

void TovApplicationStandaloneImp::SetKeyValue2NativeCode(const std::string& key, const std::string& value) {
  Log::Info("向原生代码写入 Key:{0} Value:{1}", key, value);
  gameKeyValueMap[key] = value;
}

std::optional<std::string> TovApplicationStandaloneImp::GetKeyValueFromNativeCode(const std::string& key) {
  const auto found = gameKeyValueMap.find(key);
  // A key never written gives nullopt, while a key written with an empty text gives that empty
  // text.
  if (found == gameKeyValueMap.end()) return std::nullopt;
  return found->second;
}

void TovApplicationStandaloneImp::QuitApp() { Log::Info("QuitApp"); }
void TovApplicationStandaloneImp::RateByUrl() { Log::Info("RateByUrl"); }
void TovApplicationStandaloneImp::RateInGame() { Log::Info("RateInGame"); }

void TovApplicationStandaloneImp::TapticImpact(TapticImpactType tapticImpactType) {
  Log::Info("TapticImpact => {}", engine::EnumNames<TapticImpactType>().NameOf(tapticImpactType));
}

void TovApplicationStandaloneImp::Share(const std::optional<std::string>& text, const std::string& imagePath) {
  // A missing text and an empty one log the same line.
  Log::Info("{0} -  {1}", text.value_or(""), imagePath);
}

std::string TovApplicationStandaloneImp::appTag() { return engine::Prefs::GetString("app_tag", ""); }
std::string TovApplicationStandaloneImp::udid() { return engine::Device::Info().deviceUniqueIdentifier; }

void TovApplicationStandaloneImp::WriteText2Pasteboard(const std::string& text) {
  Log::Info("WriteText2Pasteboard =>text:{0}", text);
}

ENGINE_REGISTER_CLASS(TovApplicationStandaloneImp, TovApplication) {}
