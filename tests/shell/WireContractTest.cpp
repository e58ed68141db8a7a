// The wire contract with "com.tovgame.UBridge": each facade operation makes
// exactly its static call with its Java argument types in their order, reads
// its answer as the contract says, and each native message reaches its event.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "BridgeFixture.h"
#include "engine/platform/JavaValue.h"
#include "shell/TovApplicationAndroidImp.h"

namespace shelltest {
namespace {

using engine::JavaObjectRef;
using engine::JavaValue;
using Args = std::vector<JavaValue>;

// One row of the contract table: an operation on the facade and the native call it must produce.
// name differs from method because several rows can exercise the same method, and since it becomes
// the gtest case name it must be unique and free of spaces and punctuation.
struct CallCase {
  const char* name;
  std::function<void(TovApplication&)> operation;
  const char* method;
  Args args;
};
// Test names and listings show the case by its name, not its bytes.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

// Runs the same check for each row of the table, with a fresh fixture and so a fresh call record
// each time.
class WireCalls : public BridgeTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(WireCalls, MakeTheirStaticCallWithTypedArgumentsInOrder) {
  const CallCase& c = GetParam();
  c.operation(*app_);
  // Exactly one call is required, which also rules out extra queries before the operation and
  // calls left over from creating the application. The assertion must stop the test, as the next
  // line reads element 0.
  ASSERT_EQ(native_->calls().size(), 1u) << c.method;
  const auto& call = native_->calls()[0];
  EXPECT_TRUE(call.isStatic);
  EXPECT_EQ(call.target, kUBridge);
  EXPECT_EQ(call.method, c.method);
  EXPECT_EQ(call.args, c.args);
}

// The rows also pin defaults and conversions. Without a tag ShowBanner sends "Banner" and
// ShowNativeAd(320) sends "NativeAd", while the tagged native ad sends 0 as its number. The float
// 2.5 travels as the text "2.5". Sharing without a text still sends two arguments, the first of
// them null, so the Java signature is the same. The score 5000000000 does not fit in 32 bits and
// must go out as a 64-bit integer. A change to any expected value here needs the same change on
// the Java side.
INSTANTIATE_TEST_SUITE_P(
    Contract, WireCalls,
    ::testing::Values(
        CallCase{"GetChannel", [](TovApplication& a) { a.channel(); }, "GetChannel", {}},
        CallCase{"GetTag", [](TovApplication& a) { a.appTag(); }, "GetTag", {}},
        CallCase{"GetUDID", [](TovApplication& a) { a.udid(); }, "GetUDID", {}},
        CallCase{"GetDeviceInformation", [](TovApplication& a) { a.deviceInfo(); }, "GetDeviceInformation", {}},
        CallCase{"IsDebug", [](TovApplication& a) { a.debug(); }, "IsDebug", {}},
        CallCase{"ShowBanner", [](TovApplication& a) { a.ShowBanner(false); }, "ShowBanner", {false, "Banner"}},
        CallCase{"ShowBannerTagged", [](TovApplication& a) { a.ShowBanner(true, "top"); }, "ShowBanner", {true, "top"}},
        CallCase{"HideBanner", [](TovApplication& a) { a.HideBanner(); }, "HideBanner", {}},
        CallCase{"SetBannerVisible", [](TovApplication& a) { a.SetBannerVisible(false); }, "SetBannerVisible", {false}},
        CallCase{"IsInterstitial", [](TovApplication& a) { a.IsInterstitialAdAvailableForTag("inter_end"); },
                 "IsInterstitialAdAvailableForTag", {"inter_end"}},
        CallCase{"IsIncentivized", [](TovApplication& a) { a.IsIncentivizedAdAvailable(); },
                 "IsIncentivizedAdAvailableForTag", {"Incentivized"}},
        CallCase{"ShowIncentivized", [](TovApplication& a) { a.ShowIncentivizedAdForTag("revive", nullptr); },
                 "ShowIncentivizedAdForTag", {"revive"}},
        CallCase{"IsNativeAdReady", [](TovApplication& a) { a.IsNativeAdReady(); }, "IsNativeAdReady", {}},
        CallCase{"ShowNativeAd", [](TovApplication& a) { a.ShowNativeAd(320); }, "ShowNativeAd", {"NativeAd", 320}},
        CallCase{"ShowNativeAdTagged", [](TovApplication& a) { a.ShowNativeAd(std::string("end")); }, "ShowNativeAd",
                 {"end", 0}},
        CallCase{"HideNativeAd", [](TovApplication& a) { a.HideNativeAd(); }, "HideNativeAd", {}},
        CallCase{"ShowAdDebugger", [](TovApplication& a) { a.ShowAdDebugger(); }, "ShowAdDebugger", {}},
        CallCase{"TapticLight", [](TovApplication& a) { a.TapticImpact(TovApplication::TapticImpactType::Light); },
                 "TapticImpactLight", {}},
        CallCase{"TapticMedium", [](TovApplication& a) { a.TapticImpact(TovApplication::TapticImpactType::Medium); },
                 "TapticImpactMedium", {}},
        CallCase{"SingleParam", [](TovApplication& a) { a.AnalyticsCustomSingleParam("level", 2.5f); },
                 "AnalyticsCustomSingleParam", {"level", "2.5"}},
        CallCase{"SetKeyValue", [](TovApplication& a) { a.SetKeyValue2NativeCode("ad_tag", "revive"); },
                 "SetKeyValue2NativeCode", {"ad_tag", "revive"}},
        CallCase{"GetKeyValue", [](TovApplication& a) { a.GetKeyValueFromNativeCode("ad_tag"); },
                 "GetKeyValueFromNativeCode", {"ad_tag"}},
        CallCase{"QuitApp", [](TovApplication& a) { a.QuitApp(); }, "QuitApp", {}},
        CallCase{"RateByUrl", [](TovApplication& a) { a.RateByUrl(); }, "RateByUrl", {}},
        CallCase{"Share", [](TovApplication& a) { a.Share("look", "/data/shot.png"); }, "Share",
                 {"look", "/data/shot.png"}},
        CallCase{"ShareWithoutText", [](TovApplication& a) { a.Share(std::string("/data/shot.png")); }, "Share",
                 {JavaValue(), "/data/shot.png"}},
        CallCase{"SendEmail", [](TovApplication& a) { a.SendEmail("s", "r@x", "b"); }, "SendEmail", {"s", "r@x", "b"}},
        CallCase{"WritePasteboard", [](TovApplication& a) { a.WriteText2Pasteboard("code"); }, "WritePasteboard",
                 {"code"}},
        CallCase{"IsLeaderboardSupported", [](TovApplication& a) { a.leaderboardSupported(); },
                 "IsLeaderboardSupported", {}},
        CallCase{"ReportScore", [](TovApplication& a) { a.ReportScoreToLeaderboard(5000000000LL, "best"); },
                 "ReportScoreToLeaderboard", {int64_t{5000000000LL}, "best"}},
        CallCase{"SaveAppIcon2Png", [](TovApplication& a) { a.SaveAppIcon2Png("/data/appicon.png"); },
                 "SaveAppIcon2Png", {"/data/appicon.png"}},
        CallCase{"InstallApk", [](TovApplication& a) { a.InstallApk("/data/x.apk"); }, "InstallApk", {"/data/x.apk"}}),
    [](const ::testing::TestParamInfo<CallCase>& info) { return info.param.name; });

using WireContract = BridgeTest;

TEST_F(WireContract, CreationOpensTheClassAndKeepsTheActivityForInstanceCalls) {
  // Answers are scripted per target and method, so this one belongs to the activity object and not
  // to the bridge class.
  native_->Answer("activity", "getVolume", int32_t{7});
  app_->CallAndroid("keepScreenOn", {true});
  // The template argument names the type in which the answer is read, and it has to match the
  // int32_t scripted above.
  EXPECT_EQ(app_->CallAndroid<int32_t>("getVolume", {}), 7);
  ASSERT_EQ(native_->calls().size(), 2u);
  EXPECT_FALSE(native_->calls()[0].isStatic);
  // Instance calls go to the activity obtained when the application was created. Its two calls are
  // the whole record, so the activity is not fetched again for each call.
  EXPECT_EQ(native_->calls()[0].target, "activity");
  EXPECT_EQ(native_->calls()[0].args, Args{true});
}

// Counts native calls to tell a cached answer from a fresh one. The tag costs one call per read,
// so a changed tag is picked up at once.
TEST_F(WireContract, TheAppTagIsAskedOnEveryReadAndTheChannelOnceItNamesOne) {
  app_->appTag();
  app_->appTag();
  EXPECT_EQ(Calls("GetTag"), 2);

  // A name that matches no channel reads as none and is not kept, so the next read asks again.
  // Once a known name arrives it is cached: three reads make two calls.
  native_->Answer(kUBridge, "GetChannel", std::string("nowhere"));
  EXPECT_EQ(app_->channel(), TovApplication::Channel::none);
  native_->Answer(kUBridge, "GetChannel", std::string("Android_GooglePlay"));
  EXPECT_EQ(app_->channel(), TovApplication::Channel::android_googleplay);
  EXPECT_EQ(app_->channel(), TovApplication::Channel::android_googleplay);
  EXPECT_EQ(Calls("GetChannel"), 2);
}

TEST_F(WireContract, AnswersAreReadInTheirJavaTypes) {
  // A Java null becomes nullopt, so a caller can tell a key that has no value from one whose value
  // is an empty text.
  native_->Answer(kUBridge, "GetKeyValueFromNativeCode", JavaValue());
  EXPECT_EQ(app_->GetKeyValueFromNativeCode("missing"), std::nullopt);
  native_->Answer(kUBridge, "GetKeyValueFromNativeCode", std::string("v"));
  EXPECT_EQ(app_->GetKeyValueFromNativeCode("k"), "v");
  native_->Answer(kUBridge, "IsDebug", true);
  EXPECT_TRUE(app_->debug());
  native_->Answer(kUBridge, "IsLeaderboardSupported", true);
  // The result is the answer to the support query, not to the show call. The two checks below fix
  // the order: ShowLeaderboard is sent first and IsLeaderboardSupported after it.
  EXPECT_TRUE(app_->ShowLeaderboard());
  EXPECT_EQ(native_->calls().back().method, "IsLeaderboardSupported");
  EXPECT_EQ(native_->calls()[native_->calls().size() - 2].method, "ShowLeaderboard");
  // Answered without the native side.
  native_->ClearCalls();
  EXPECT_FALSE(app_->IsBannerVisible());
  EXPECT_EQ(app_->GetBannerHeight(), 0);
  EXPECT_FALSE(app_->CanRateInGame());
  app_->RateInGame();
  app_->ManuallyInitializeAds(TovApplication::AdsType::TOV_IRONSOURCE_ADS);
  app_->RegisterLocalNotification();
  app_->AddLocalNotification("x", 5);
  app_->ClearAllLocalNotifications();
  // None of the operations since the record was cleared may reach the native side, including those
  // that return nothing.
  EXPECT_TRUE(native_->calls().empty());
  EXPECT_TRUE(log_->Contains("未提供内评价"));
}

// One analytics map and the single argument it must be packed into. parameters is optional because
// having no map and having an empty map are sent differently.
struct PackCase {
  const char* name;
  TovApplication::Parameters parameters;
  JavaValue sent;
};
// Test names and listings show the case by its name, not its bytes.
void PrintTo(const PackCase& c, std::ostream* os) { *os << c.name; }

class AnalyticsPacking : public BridgeTest, public ::testing::WithParamInterface<PackCase> {};

TEST_P(AnalyticsPacking, SendsKeyAndValueTextsJoinedBySeparators) {
  app_->AnalyticsCustom("gt_level", GetParam().parameters);
  // Looks the call up by its method name, so the check does not depend on its place in the record.
  // The result is null when no such call was made, hence the assertion before it is used.
  const auto* call = native_->Last("AnalyticsCustom");
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->args, (Args{"gt_level", GetParam().sent}));
}

// The same separator stands between a key and its value and between one pair and the next, so the
// text is a flat list that alternates keys and values: {"k", "v"} becomes k#%#v. A value that is
// absent still keeps its place, which puts two separators side by side, as in a#%##%#b#%#x;
// leaving it out would shift the later keys into value positions. No map is sent as null and an
// empty map as an empty text. Booleans are written True and False, 2.0 is written as 2, and pairs
// keep the order in which they were given.
INSTANTIATE_TEST_SUITE_P(
    Values, AnalyticsPacking,
    ::testing::Values(
        PackCase{"NoMapIsNull", std::nullopt, JavaValue()},
        PackCase{"EmptyMapIsEmpty", AnalyticsParams{}, std::string()},
        PackCase{"OnePair", AnalyticsParams{{"k", "v"}}, std::string("k#%#v")},
        PackCase{"InOrderWithShortestFloats", AnalyticsParams{{"time", 30.5f}, {"AppTag", "zo_an"}},
                 std::string("time#%#30.5#%#AppTag#%#zo_an")},
        PackCase{"BooleansAndWholeNumbers",
                 AnalyticsParams{{"win", true}, {"lost", false}, {"coins", 120}, {"ratio", 2.0}},
                 std::string("win#%#True#%#lost#%#False#%#coins#%#120#%#ratio#%#2")},
        PackCase{"AbsentValueIsEmpty", AnalyticsParams{{"a", std::monostate{}}, {"b", "x"}},
                 std::string("a#%##%#b#%#x")}),
    [](const ::testing::TestParamInfo<PackCase>& info) { return info.param.name; });

TEST_F(WireContract, TheShortFormsOfAnalyticsAndTheTokenForm) {
  app_->AnalyticsCustom("gt_one", "level", 3);
  app_->AnalyticsCustom("gt_none");
  app_->AnalyticsCustomWithEventToken("gt_token", "abc");
  const auto& calls = native_->calls();
  // Three operations make four calls, because the token form first sends the plain event with null
  // parameters and then the event with its token.
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[0].args, (Args{"gt_one", "level#%#3"}));
  EXPECT_EQ(calls[1].args, (Args{"gt_none", JavaValue()}));
  EXPECT_EQ(calls[2].args, (Args{"gt_token", JavaValue()}));
  EXPECT_EQ(calls[3].method, "AnalyticsCustomWithEventToken");
  EXPECT_EQ(calls[3].args, (Args{"gt_token", "abc"}));
}

// Each callback message raises its event once, with its text where it carries one.
TEST_F(WireContract, EveryCallbackMessageReachesItsEvent) {
  std::vector<std::string> heard;
  // The returned handler takes heard by reference and name by value, since the name parameter ends
  // with this call while the handler runs later. The prefix shows which event delivered the text.
  auto text = [&](const char* name) {
    return [&heard, name](const std::string& msg) { heard.push_back(std::string(name) + ":" + msg); };
  };
  auto plain = [&](const char* name) { return [&heard, name] { heard.push_back(name); }; };
  // The events are static members, so handlers are added to the class and not to app_.
  TovApplication::onLoginSucceed.Add(this, text("loginSucceed"));
  TovApplication::onLoginFailed.Add(this, text("loginFailed"));
  TovApplication::onBannerWasShowed.Add(this, plain("bannerShowed"));
  TovApplication::onBannerWasClicked.Add(this, plain("bannerClicked"));
  TovApplication::onDidShowAd.Add(this, plain("show"));
  TovApplication::onDidHideAd.Add(this, plain("hide"));
  TovApplication::onDidCompleteAdRewards.Add(this, plain("complete"));
  TovApplication::onDidCompleteAdRewardsFailed.Add(this, plain("fail"));
  TovApplication::onADWasClicked.Add(this, plain("click"));
  TovApplication::onRequestAppTrackingTransparencyAuthorization.Add(this, plain("att"));
  TovApplication::onWithdrawSucceed.Add(this, plain("withdrawSucceed"));
  TovApplication::onWithdrawFailed.Add(this, text("withdrawFailed"));

  // All twelve messages carry the text "t". Events that take no text drop it, which is why just
  // the two login events and the failed withdrawal show ":t" in the expected list.
  for (const char* m : {"callback_loginSucceed", "callback_loginFailed", "callback_bannerWasShowed",
                        "callback_bannerWasClicked", "callback_didShowAdWithTag", "callback_didHideAdWithTag",
                        "callback_didCompleteAdWithTag", "callback_didFailToCompleteAdWithTag",
                        "callback_didClickAdWithTag", "callback_request_att", "callback_withdrawSucceed",
                        "callback_withdrawFailed"})
    Native(m, "t");
  Frames(1);
  // Comparing the whole list checks three things at once: no message raises a second event, none
  // is lost, and they are heard in the order they were sent.
  EXPECT_EQ(heard, (std::vector<std::string>{"loginSucceed:t", "loginFailed:t", "bannerShowed", "bannerClicked",
                                             "show", "hide", "complete", "fail", "click", "att", "withdrawSucceed",
                                             "withdrawFailed:t"}));
  // Logging differs by message: the ad click leaves a NAV line, while the tracking request raises
  // its event without one.
  EXPECT_TRUE(log_->Contains("NAV-callback_didClickAdWithTag"));
  EXPECT_FALSE(log_->Contains("NAV-callback_request_att"));
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

// Follows one flag through a run of messages, so each step starts from the state the previous one
// left.
TEST_F(WireContract, RewardMessagesSetTheRewardFlag) {
  Deliver("callback_didCompleteAdWithTag");
  EXPECT_TRUE(app_->HasGettedADRewards);
  Deliver("callback_didFailToCompleteAdWithTag");
  EXPECT_FALSE(app_->HasGettedADRewards);
  Deliver("callback_didCompleteAdWithTag");
  // The start of the next ad clears the reward left by the previous one. Without this an ad that
  // is broken off could still be paid out from the old flag.
  Deliver("callback_didShowAdWithTag");
  EXPECT_FALSE(app_->HasGettedADRewards);
}

}  // namespace
}  // namespace shelltest
