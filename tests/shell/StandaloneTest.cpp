// The desktop bridge without a native library: simulated ads, key-values in
// memory, the stored channel and app tag.
#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "shell/TovApplicationStandaloneImp.h"
#include "support/EngineTest.h"

namespace shelltest {
namespace {

class Standalone : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The component is created after the base SetUp, because it needs a running engine to live in.
    app_ = engine::GameObject::Create("app")->AddComponent<TovApplicationStandaloneImp>();
  }
  TovApplicationStandaloneImp* app_ = nullptr;
};

// The vector is compared with no frame run in between, so the callbacks must fire inside the calls
// themselves. Both ad switches are off and the answer is still true.
TEST_F(Standalone, RewardedAdsPayAtOnceWhateverTheSwitches) {
  TovApplication::SetAdsDisable(true);
  app_->CanAdsByRemote = false;
  std::vector<bool> paid;
  app_->ShowIncentivizedAd([&](bool p) { paid.push_back(p); });
  app_->ShowIncentivizedAdForTag("revive", [&](bool p) { paid.push_back(p); }, 5);
  EXPECT_EQ(paid, (std::vector<bool>{true, true}));
  EXPECT_FALSE(app_->HasGettedADRewards);
  int interstitials = 0;
  app_->ShowInterstitialAd([&] { ++interstitials; });
  EXPECT_EQ(interstitials, 1);
  EXPECT_TRUE(log_->Contains("ShowInterstitialAd"));
}

TEST_F(Standalone, AvailabilityIsACoinFlipExceptWhereAdsAreDisabled) {
  int interstitial = 0, rewarded = 0;
  for (int i = 0; i < 400; ++i) {
    interstitial += app_->IsInterstitialAdAvailable();
    rewarded += app_->IsIncentivizedAdAvailableForTag("x");
  }
  // 400 fair flips average 200 with a standard deviation of 10, so 150 and 250 lie five deviations
  // out and a chance failure is very rare.
  EXPECT_GT(interstitial, 150);
  EXPECT_LT(interstitial, 250);
  EXPECT_GT(rewarded, 150);
  EXPECT_LT(rewarded, 250);
  TovApplication::SetAdsDisable(true);
  bool any = false;
  // If the interstitial query still flipped a coin, fifty rounds would all come out false about
  // once in 2^50 runs.
  for (int i = 0; i < 50; ++i) any = any || app_->IsInterstitialAdAvailable() || app_->IsNativeAdReady();
  EXPECT_FALSE(any);
  EXPECT_FALSE(app_->IsBannerVisible());
}

TEST_F(Standalone, KeyValuesLiveInMemoryAndTheLastWriteWins) {
  app_->SetKeyValue2NativeCode("k", "1");
  app_->SetKeyValue2NativeCode("k", "2");
  EXPECT_EQ(app_->GetKeyValueFromNativeCode("k"), "2");
  // A key that was not written gives nullopt, which a caller can tell apart from an empty text.
  EXPECT_EQ(app_->GetKeyValueFromNativeCode("never"), std::nullopt);
}

TEST_F(Standalone, TheChannelAndAppTagAreStoredTexts) {
  // With nothing stored the channel is ios_appstore. The reads after SetString see the new texts
  // on the same component, so neither value is cached.
  EXPECT_EQ(app_->channel(), TovApplication::Channel::ios_appstore);
  EXPECT_EQ(app_->appTag(), "");
  engine::Prefs::SetString("channel", "android_vivo");
  engine::Prefs::SetString("app_tag", "zo_tap");
  EXPECT_EQ(app_->channel(), TovApplication::Channel::android_vivo);
  EXPECT_EQ(app_->appTag(), "zo_tap");
  engine::Prefs::SetString("channel", "Android_Vivo");  // letter case counts here
  // A stored text that matches no channel name gives none, not the ios_appstore of a missing
  // entry.
  EXPECT_EQ(app_->channel(), TovApplication::Channel::none);
}

TEST_F(Standalone, TheFacadesOwnBehaviourAndTheLogLines) {
  std::vector<std::string> logins;
  app_->Login([&](bool ok, const std::string& msg) { logins.push_back(std::to_string(ok) + msg); });
  // std::to_string turns the bool into 1 or 0, so the leading digit is the success flag and the
  // rest is the message.
  EXPECT_EQ(logins, std::vector<std::string>{"1test=> login succeed!"});
  app_->SetIsTapticImpactOpened(false);
  app_->TapticImpact(TovApplication::TapticImpactType::Medium);
  // The line is logged although taptic impact was switched off just before.
  EXPECT_TRUE(log_->Contains("TapticImpact => Medium"));
  app_->ManuallyInitializeAds(TovApplication::AdsType::TOV_GDTMOB_ADS);
  EXPECT_TRUE(log_->Contains("手动初始化广告: TOV_GDTMOB_ADS"));
  app_->Share("hi", "/p.png");
  EXPECT_TRUE(log_->Contains("hi -  /p.png"));
  app_->SetBannerVisible(false);
  EXPECT_TRUE(log_->Contains("SetBannerVisible =>False"));
  // Off Android the call returns the zero of the requested type and logs why.
  EXPECT_EQ(app_->CallAndroid<int32_t>("x", {}), 0);
  EXPECT_TRUE(log_->Contains("CallAndroid<T> only works on Android !"));
  std::vector<std::string> withdrawals;
  app_->Withdraw(TovApplication::WithdrawWay::weixin, 1,
                 [&](bool ok, const std::string& msg) { withdrawals.push_back(std::to_string(ok) + msg); });
  EXPECT_EQ(withdrawals, std::vector<std::string>{"0Platform not supported !"});
  EXPECT_EQ(app_->platform(), "LinuxPlayer");
  EXPECT_EQ(app_->hostPlatform(), "LinuxPlayer");
}

TEST_F(Standalone, FilesLiveInThePersistentFolderAndTheIconStaysNoneUntilOneIsThere) {
  EXPECT_EQ(app_->ReadAllText("notes.txt"), std::nullopt);
  app_->WriteAllText("notes.txt", "hello");
  EXPECT_EQ(app_->ReadAllText("notes.txt"), "hello");
  // The name climbs out of the folder with "..", so the write must leave no such file in the data
  // directory.
  app_->WriteAllText("../outside.txt", "no");
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "outside.txt"));

  // Finding no icon must not be remembered, since the same component is expected to load one
  // further down.
  EXPECT_EQ(app_->appIcon(), nullptr);
  engine::Texture icon(5, 4);
  icon.SetPixel(1, 1, {1, 0.5f, 0, 1});
  // Sharing a texture leaves it as temp_share_image.png, which is used here to get valid PNG bytes
  // for the icon file.
  app_->Share(icon);
  const auto written = app_->ReadAllText("temp_share_image.png");
  ASSERT_TRUE(written);
  // The PNG travels through the text calls, so they must carry zero bytes and line ends unchanged.
  app_->WriteAllText("appicon.png", *written);
  const auto loaded = app_->appIcon();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->width(), 5);
  // Compared with what the source texture gives back and not with the literal 0.5, so rounding in
  // the pixel format counts on both sides.
  EXPECT_EQ(loaded->GetPixel(1, 1), icon.GetPixel(1, 1));
  EXPECT_EQ(app_->appIcon(), loaded);  // cached
}

}  // namespace
}  // namespace shelltest
