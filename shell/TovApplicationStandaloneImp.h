#pragma once
// The facade without a native library, for running inside tools: ads are a
// coin flip and complete at once, rewarded ads always pay, analytics and
// reminders are dropped, native key-values live in memory, and most other
// operations write a line to the log.
#include <map>
#include <string>

#include "shell/TovApplication.h"

class TovApplicationStandaloneImp : public TovApplication {
 public:
  using TovApplication::AnalyticsCustom;
  using TovApplication::ShowBanner;
  using TovApplication::ShowIncentivizedAd;
  using TovApplication::ShowIncentivizedAdForTag;
  using TovApplication::ShowInterstitialAd;
  using TovApplication::ShowInterstitialAdForTag;
  using TovApplication::ShowNativeAd;
  using TovApplication::Share;

  std::map<std::string, std::string> gameKeyValueMap;

  Channel channel() override;
  void ManuallyInitializeAds(AdsType adsType) override;
  void ShowAdDebugger() override;
  void ShowBanner(bool isTop, const std::string& tag) override;
  void ShowBanner(bool isTop) override;
  void HideBanner() override;
  void SetBannerVisible(bool visible) override;
  bool IsBannerVisible() override { return !AdsDisable(); }
  float GetBannerHeight() override { return 100; }
  void ShowInterstitialAd(Action completed) override;
  void ShowInterstitialAd() override;
  void ShowInterstitialAdForTag(const std::string& tag, Action completed) override;
  void ShowInterstitialAdForTag(const std::string& tag) override;
  bool IsInterstitialAdAvailableForTag(const std::string& tag) override;
  void ShowIncentivizedAdForTag(const std::string& tag, RewardAction completed,
                                float maxWaitingtimeForRewards) override;
  bool IsIncentivizedAdAvailableForTag(const std::string& tag) override;
  bool IsNativeAdReady() override;
  void ShowNativeAd(const std::string&, int) override {}
  void HideNativeAd() override {}
  void SendEmail(const std::string& subject, const std::string& recipients, const std::string& emailBody) override;
  void SetKeyValue2NativeCode(const std::string& key, const std::string& value) override;
  std::optional<std::string> GetKeyValueFromNativeCode(const std::string& key) override;
  void QuitApp() override;
  void RateByUrl() override;
  void RateInGame() override;
  bool CanRateInGame() override { return false; }
  void TapticImpact(TapticImpactType tapticImpactType) override;
  void Share(const std::optional<std::string>& text, const std::string& imagePath) override;
  void AnalyticsCustomWithEventToken(const std::string&, const std::string&) override {}
  void AnalyticsCustomSingleParam(const std::string&, const AnalyticsValue&) override {}
  void AnalyticsCustom(const std::string&, const Parameters&) override {}
  void RegisterLocalNotification() override {}
  void AddLocalNotification(const std::string&, float) override {}
  void ClearAllLocalNotifications() override {}
  std::string appTag() override;
  std::string udid() override;
  std::string deviceInfo() override { return "{}"; }
  bool debug() override { return false; }
  // There is no system clipboard in a headless run: the text is only logged.
  void WriteText2Pasteboard(const std::string& text) override;
  void SaveAppIcon2Png(const std::string&) override {}

 private:
  // Half the calls, drawn anew each time.
  static bool CoinFlip();
};
