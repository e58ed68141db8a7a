// The facade's ad rules and the interstitial and rewarded flows, driven by
// native messages that come late, early, never or out of order.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"

namespace shelltest {
namespace {

using AdFlow = BridgeTest;

// Which native calls each guarded operation makes under the two switches.
struct GuardCase {
  bool adsDisable;
  bool remoteAds;
  // Each flag is the expected number of native calls (true is 1, false is 0) and, except for the
  // banner, the expected return value.
  bool banner, interstitial, rewarded, native;  // whether the native side is asked
};
// Test names and listings show the switches, not the case's bytes.
std::string SwitchesName(const GuardCase& c) {
  // No separators or spaces, since gtest allows only alphanumerics and underscores in these names;
  // {true, false} gives "AdsDisabledRemoteOff".
  return std::string(c.adsDisable ? "AdsDisabled" : "AdsAllowed") + (c.remoteAds ? "RemoteOn" : "RemoteOff");
}
void PrintTo(const GuardCase& c, std::ostream* os) { *os << SwitchesName(c); }

class AdGuards : public BridgeTest, public ::testing::WithParamInterface<GuardCase> {};

// The fake answers true to the three availability questions, so a false result has to come from
// the bridge's own guard. The call counts also catch a guard that asks first and then ignores the
// answer.
TEST_P(AdGuards, AdsDisableSparesOnlyRewardedAdsAndTheRemoteSwitchStopsThemAll) {
  const GuardCase c = GetParam();
  TovApplication::SetAdsDisable(c.adsDisable);
  app_->CanAdsByRemote = c.remoteAds;
  app_->ShowBanner(false);
  const bool interstitial = app_->IsInterstitialAdAvailable();
  const bool rewarded = app_->IsIncentivizedAdAvailable();
  const bool nativeAd = app_->IsNativeAdReady();
  EXPECT_EQ(Calls("ShowBanner"), c.banner ? 1 : 0);
  EXPECT_EQ(Calls("IsInterstitialAdAvailableForTag"), c.interstitial ? 1 : 0);
  EXPECT_EQ(Calls("IsIncentivizedAdAvailableForTag"), c.rewarded ? 1 : 0);
  EXPECT_EQ(Calls("IsNativeAdReady"), c.native ? 1 : 0);
  EXPECT_EQ(interstitial, c.interstitial);
  EXPECT_EQ(rewarded, c.rewarded);
  EXPECT_EQ(nativeAd, c.native);
  // Hiding is always passed on.
  app_->HideBanner();
  app_->SetBannerVisible(true);
  app_->HideNativeAd();
  EXPECT_EQ(Calls("HideBanner") + Calls("SetBannerVisible") + Calls("HideNativeAd"), 3);
}

// Covers all four switch pairs; only in the second do rewarded ads part from the other kinds.
INSTANTIATE_TEST_SUITE_P(Switches, AdGuards,
                         ::testing::Values(GuardCase{false, true, true, true, true, true},
                                           GuardCase{true, true, false, false, true, false},
                                           GuardCase{false, false, false, false, false, false},
                                           GuardCase{true, false, false, false, false, false}),
                         [](const auto& info) { return SwitchesName(info.param); });

TEST_F(AdFlow, DisableAdsIsStoredAndHidesTheBanner) {
  app_->DisableAds();
  EXPECT_TRUE(TovApplication::AdsDisable());
  EXPECT_EQ(Calls("HideBanner"), 1);
  RestartEngine();
  EXPECT_TRUE(TovApplication::AdsDisable());
}

// The callback must run inside ShowInterstitialAd itself: no frame is stepped before the count is
// checked.
TEST_F(AdFlow, AnUnavailableInterstitialCompletesAtOnceWithoutShowing) {
  native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", false);
  int completed = 0;
  app_->ShowInterstitialAd([&] { ++completed; });
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Calls("ShowInterstitialAdForTag"), 0);

  // The native side now says yes, so the second refusal comes from the disable switch alone.
  native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", true);
  TovApplication::SetAdsDisable(true);
  app_->ShowInterstitialAd([&] { ++completed; });
  EXPECT_EQ(completed, 2);
  EXPECT_EQ(Calls("ShowInterstitialAdForTag"), 0);
}

// Both requests reach the native side, but the second replaces the first's callback, which is
// dropped without being run. The repeated hide message finds nothing left to answer, so second
// stays at 1.
TEST_F(AdFlow, AnInterstitialCompletesWhenItHidesAndOnlyTheLastRequestIsAnswered) {
  int first = 0, second = 0;
  app_->ShowInterstitialAd([&] { ++first; });
  app_->ShowInterstitialAd([&] { ++second; });
  ASSERT_EQ(Calls("ShowInterstitialAdForTag"), 2);
  EXPECT_EQ(std::get<std::string>(native_->Last("ShowInterstitialAdForTag")->args[0]), "Interstitial");
  Deliver("callback_didShowAdWithTag");
  EXPECT_EQ(second, 0);
  Deliver("callback_didHideAdWithTag");
  Deliver("callback_didHideAdWithTag");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdFlow, AnInterstitialThatNeverHidesNeverCompletes) {
  int completed = 0;
  app_->ShowInterstitialAdForTag("inter_end", [&] { ++completed; });
  Deliver("callback_didShowAdWithTag");
  Seconds(60);
  EXPECT_EQ(completed, 0);
}

class Rewarded : public BridgeTest {
 protected:
  // Returns once the show message is delivered, so each test picks the order of reward, refusal
  // and hide that follows. The grace is in seconds, counted from the hide.
  void Request(float grace = 2) {
    app_->ShowIncentivizedAdForTag("Incentivized", [this](bool paid) { results.push_back(paid); }, grace);
    Deliver("callback_didShowAdWithTag");
  }
  std::vector<bool> results;
};

TEST_F(Rewarded, ARewardBeforeTheHidePaysAtTheHide) {
  Request();
  Deliver("callback_didCompleteAdWithTag");
  EXPECT_TRUE(results.empty());
  Deliver("callback_didHideAdWithTag");
  EXPECT_EQ(results, std::vector<bool>{true});
}

// At 1 s the 2 s grace is still open, so the reward pays in its own frame. The further 3 s run
// past the original deadline to show that it no longer adds a false.
TEST_F(Rewarded, ARewardWithinTheGraceDelayAfterTheHidePaysWhenItArrives) {
  Request();
  Deliver("callback_didHideAdWithTag");
  Seconds(1);
  EXPECT_TRUE(results.empty());
  Deliver("callback_didCompleteAdWithTag");
  EXPECT_EQ(results, std::vector<bool>{true});
  Seconds(3);
  EXPECT_EQ(results.size(), 1u);
}

TEST_F(Rewarded, WithoutARewardTheCallbackReportsFalseWhenTheGraceDelayEnds) {
  Request();
  Deliver("callback_didHideAdWithTag");
  Frames(127);  // just short of 2 s
  EXPECT_TRUE(results.empty());
  Frames(1);
  EXPECT_EQ(results, std::vector<bool>{false});
  // A reward that comes too late changes nothing.
  Deliver("callback_didCompleteAdWithTag");
  EXPECT_EQ(results, std::vector<bool>{false});
  // The flag still records the late reward although its callback is gone, so it can disagree with
  // the result already reported.
  EXPECT_TRUE(app_->HasGettedADRewards);
}

// A refusal settles the outcome, so the hide answers false in its own frame, with no grace to sit
// through.
TEST_F(Rewarded, ARefusalCompletesAtTheHideWithoutWaiting) {
  Request();
  Deliver("callback_didFailToCompleteAdWithTag");
  Deliver("callback_didHideAdWithTag");
  EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(Rewarded, AnAdThatNeverHidesNeverCompletes) {
  Request();
  Deliver("callback_didCompleteAdWithTag");
  Seconds(60);
  EXPECT_TRUE(results.empty());
}

// The earlier ad is 1 s into its grace when the new request comes in. During the next 5 s that old
// countdown must neither answer its own callback nor hand the new one a false while the new ad is
// still up.
TEST_F(Rewarded, ANewRequestDuringTheGraceDelayDropsTheEarlierCallback) {
  std::vector<bool> earlier;
  app_->ShowIncentivizedAd([&](bool paid) { earlier.push_back(paid); });
  Deliver("callback_didShowAdWithTag");
  Deliver("callback_didHideAdWithTag");
  Seconds(1);
  Request();
  Seconds(5);
  EXPECT_TRUE(earlier.empty());
  EXPECT_TRUE(results.empty());
  Deliver("callback_didCompleteAdWithTag");
  Deliver("callback_didHideAdWithTag");
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_TRUE(earlier.empty());
}

TEST_F(Rewarded, AShowClearsAnEarlierRewardAndMutesTheListenerUntilTheHide) {
  Request();
  Deliver("callback_didCompleteAdWithTag");
  Deliver("callback_didHideAdWithTag");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
  Request();
  // A flag left over from the first ad would make the second one pay at its hide without a reward.
  EXPECT_FALSE(app_->HasGettedADRewards);
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 0);
  Deliver("callback_didHideAdWithTag");
  EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1);
  Seconds(2);
  EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

// The ok flag prints as 0 or 1 right before the message, hence "second 0no network". The failure
// uses up the second callback, so the success after it is ignored.
TEST_F(AdFlow, LoginAnswersTheLatestCallbackOnce) {
  std::vector<std::string> answers;
  app_->Login([&](bool ok, const std::string& msg) { answers.push_back("first " + std::to_string(ok) + msg); });
  app_->Login([&](bool ok, const std::string& msg) { answers.push_back("second " + std::to_string(ok) + msg); });
  EXPECT_EQ(Calls("Login"), 2);
  Deliver("callback_loginFailed", "no network");
  Deliver("callback_loginSucceed", "late");
  EXPECT_EQ(answers, std::vector<std::string>{"second 0no network"});
}

TEST_F(AdFlow, WithdrawReportsTheNativeOutcome) {
  std::vector<std::string> answers;
  app_->Withdraw(TovApplication::WithdrawWay::zhifubao, 150,
                 [&](bool ok, const std::string& msg) { answers.push_back(std::to_string(ok) + msg); });
  const auto* call = native_->Last("Withdraw");
  ASSERT_NE(call, nullptr);
  // The way travels as the number 20001 and the amount unchanged; both must be 32-bit integers, as
  // the values compare by type too.
  EXPECT_EQ(call->args, (std::vector<engine::JavaValue>{int32_t{20001}, int32_t{150}}));
  Deliver("callback_withdrawSucceed");
  EXPECT_EQ(answers, std::vector<std::string>{"1succeed"});
}

// calls() holds every recorded call, so a size that stays at 1 shows that None, flipping the
// switch and the muted Light all stay off the native side.
TEST_F(AdFlow, VibrationFollowsItsStoredSwitch) {
  app_->TapticImpact(TovApplication::TapticImpactType::Heavy);
  app_->TapticImpact(TovApplication::TapticImpactType::None);
  EXPECT_EQ(Calls("TapticImpactHeavy"), 1);
  EXPECT_EQ(native_->calls().size(), 1u);
  app_->SetIsTapticImpactOpened(false);
  app_->TapticImpact(TovApplication::TapticImpactType::Light);
  EXPECT_EQ(native_->calls().size(), 1u);
  // The stored switch is read when the next bridge is made.
  auto* next = engine::GameObject::Create("next")->AddComponent<TovApplicationImp>();
  EXPECT_FALSE(next->IsTapticImpactOpened());
}

}  // namespace
}  // namespace shelltest
