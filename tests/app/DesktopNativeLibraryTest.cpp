// The desktop edition's native library: the whole wire contract of the
// bridge runs against it.
#include <fstream>
#include <sstream>

#include "app/DesktopNativeLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/Settings.h"
#include "shell/TovApplicationImp.h"
#include "support/EngineTest.h"

namespace apptest {
namespace {

using engine::JavaValue;
using Args = std::vector<JavaValue>;

// Checks the desktop library from two sides. Call goes straight to the library's CallStatic, so
// answers and exceptions reach the test unaltered, while tests that first run MakeBridge go
// through the application component as the game does. Requests with a later answer, such as ads
// and login, are followed by a number of frames before the result is checked. What the library
// leaves behind is read back from the data folder, captured standard output and the log. SetUp
// must have run before either path is used.
class DesktopLibrary : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    InstallDesktopNativeLibrary();
    // The cast is unchecked and holds only because the line above has just installed this type.
    // The fixture keeps a plain pointer and does not delete it.
    library_ = static_cast<DesktopNativeLibrary*>(engine::NativeBridge::library());
  }
  // Kept out of SetUp because making the component already has effects: it sends a device report,
  // and a test may need to change settings first. Until it is called app_ is null.
  void MakeBridge() { app_ = engine::GameObject::Create("app")->AddComponent<TovApplicationImp>(); }
  JavaValue Call(const std::string& method, const Args& args = {}) {
    return library_->CallStatic(DesktopNativeLibrary::kClassName, method, args);
  }
  // Reads the whole file afresh on each call; a file that does not exist gives an empty string.
  std::string AnalyticsFile() const {
    std::ifstream in(dataDir_ / "data" / DesktopNativeLibrary::kAnalyticsFile);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  DesktopNativeLibrary* library_ = nullptr;
  TovApplicationImp* app_ = nullptr;
};

// Each method of the contract, with arguments of its Java signature, and the type of its answer.
struct ContractCase {
  const char* method;
  // The type each value is held as matters as well as its number: a score is given as int64_t, the
  // Withdraw amounts as int32_t.
  Args args;
  // The name JavaTypeName gives the answer; calls that return nothing are expected to give "null".
  const char* answer;
};

TEST_F(DesktopLibrary, AnswersEveryStaticCallOfTheContractInItsTypes) {
  const ContractCase cases[] = {
      {"GetAppActivity", {}, "object"},
      {"GetChannel", {}, "String"},
      {"GetTag", {}, "String"},
      {"GetUDID", {}, "String"},
      {"GetDeviceInformation", {}, "String"},
      {"IsDebug", {}, "boolean"},
      {"ShowBanner", {true, "Banner"}, "null"},
      {"HideBanner", {}, "null"},
      {"SetBannerVisible", {false}, "null"},
      {"IsInterstitialAdAvailableForTag", {"Interstitial"}, "boolean"},
      {"ShowInterstitialAdForTag", {"Interstitial"}, "null"},
      {"IsIncentivizedAdAvailableForTag", {"Incentivized"}, "boolean"},
      {"ShowIncentivizedAdForTag", {"Incentivized"}, "null"},
      {"IsNativeAdReady", {}, "boolean"},
      {"ShowNativeAd", {"NativeAd", 0}, "null"},
      {"HideNativeAd", {}, "null"},
      {"ShowAdDebugger", {}, "null"},
      {"TapticImpactLight", {}, "null"},
      {"TapticImpactMedium", {}, "null"},
      {"TapticImpactHeavy", {}, "null"},
      {"AnalyticsCustom", {"e", JavaValue()}, "null"},
      {"AnalyticsCustomSingleParam", {"e", "p"}, "null"},
      {"AnalyticsCustomWithEventToken", {"e", "t"}, "null"},
      {"SetKeyValue2NativeCode", {"k", "v"}, "null"},
      {"GetKeyValueFromNativeCode", {"k"}, "String"},
      {"Login", {}, "null"},
      {"QuitApp", {}, "null"},
      {"RateByUrl", {}, "null"},
      {"Share", {JavaValue(), "/p.png"}, "null"},
      {"SendEmail", {"s", "r", "b"}, "null"},
      {"WritePasteboard", {"t"}, "null"},
      {"IsLeaderboardSupported", {}, "boolean"},
      {"ReportScoreToLeaderboard", {int64_t{5}, "board"}, "null"},
      {"ShowLeaderboard", {}, "null"},
      {"Withdraw", {int32_t{20000}, int32_t{1}}, "null"},
      {"SaveAppIcon2Png", {(dataDir_ / "data" / "appicon.png").string()}, "null"},
      {"InstallApk", {"/x.apk"}, "null"},
  };
  // A wrong type is reported under its method's name and the loop goes on, but an exception from a
  // call ends the test there.
  for (const ContractCase& c : cases)
    EXPECT_EQ(engine::JavaTypeName(Call(c.method, c.args)), c.answer) << c.method;
}

// One case for each way to miss: swapped argument types, one argument too many, an unknown method
// and a foreign class. The last bypasses Call, which always passes the library's own class name.
TEST_F(DesktopLibrary, RefusesCallsOutsideTheContractAsJavaWould) {
  EXPECT_THROW(Call("ShowBanner", {"Banner", true}), engine::JavaException);
  EXPECT_THROW(Call("GetTag", {"extra"}), engine::JavaException);
  EXPECT_THROW(Call("Unknown"), engine::JavaException);
  EXPECT_THROW(library_->CallStatic("com.other.Class", "GetTag", {}), engine::JavaException);
}

TEST_F(DesktopLibrary, TheAppTagAndChannelComeFromTheSettings) {
  EXPECT_EQ(std::get<std::string>(Call("GetTag")), "zo_an");
  EXPECT_EQ(std::get<std::string>(Call("GetChannel")), "android_googleplay");
  // Both settings are changed before the bridge is made, so its tag and channel must come from the
  // new values and not from the defaults checked above.
  engine::Settings::Set("desktop.appTag", "zo_vivo");
  engine::Settings::Set("desktop.channel", "android_vivo");
  MakeBridge();
  EXPECT_EQ(app_->appTag(), "zo_vivo");
  EXPECT_EQ(app_->channel(), TovApplication::Channel::android_vivo);
}

TEST_F(DesktopLibrary, TheDeviceInformationHoldsNoPersonalProperty) {
  const auto info = engine::ParseJson(std::get<std::string>(Call("GetDeviceInformation")));
  ASSERT_TRUE(info && info->is_object());
  EXPECT_TRUE(info->contains("deviceModel"));
  // A fixed 8 is expected whatever machine runs the test.
  EXPECT_EQ((*info)["processorCount"], 8);
  for (const char* personal : {"deviceName", "deviceUniqueIdentifier", "persistentDataPath"})
    EXPECT_FALSE(info->contains(personal)) << personal;
}

TEST_F(DesktopLibrary, AdsPlayOverFramesAndPayThroughTheFacade) {
  MakeBridge();
  ASSERT_TRUE(app_->IsIncentivizedAdAvailable());
  std::vector<bool> paid;
  app_->ShowIncentivizedAd([&](bool p) { paid.push_back(p); });
  // Brackets the moment of payment: nothing yet after the ad's length plus 2 frames, paid by the
  // ad's length plus 4. Comparing the whole list also proves that the callback ran once, with
  // true.
  Frames(2 + DesktopNativeLibrary::kAdLengthFrames);
  EXPECT_TRUE(paid.empty());
  Frames(2);
  EXPECT_EQ(paid, std::vector<bool>{true});

  int closed = 0;
  app_->ShowInterstitialAd([&] { ++closed; });
  Frames(DesktopNativeLibrary::kAdLengthFrames + 4);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

TEST_F(DesktopLibrary, EveryFifthAdIsTappedWhileItShows) {
  MakeBridge();
  int clicks = 0;
  bool showing = false;
  // The handlers capture locals of this test by reference, so they must be removed before it
  // returns. Only EXPECT checks are used in between, so a failed check cannot skip the removal.
  TovApplication::onDidShowAd.Add(this, [&] { showing = true; });
  TovApplication::onDidHideAd.Add(this, [&] { showing = false; });
  TovApplication::onADWasClicked.Add(this, [&] {
    EXPECT_TRUE(showing) << "a tap on an ad that does not show";
    ++clicks;
  });
  std::vector<int> tapped;
  // Two full periods show that the tap repeats. With a period of 5, ten ads play and the list must
  // be 5 and 10.
  for (int ad = 1; ad <= 2 * DesktopNativeLibrary::kClickEveryAds; ++ad) {
    const int before = clicks;
    app_->ShowInterstitialAd([] {});
    // Enough frames for the ad to close before the next one is asked for, so a new click belongs
    // to this ad.
    Frames(DesktopNativeLibrary::kAdLengthFrames + 4);
    if (clicks > before) tapped.push_back(ad);
  }
  EXPECT_EQ(tapped, (std::vector<int>{DesktopNativeLibrary::kClickEveryAds, 2 * DesktopNativeLibrary::kClickEveryAds}));
  TovApplication::onDidShowAd.Remove(this);
  TovApplication::onDidHideAd.Remove(this);
  TovApplication::onADWasClicked.Remove(this);
}

TEST_F(DesktopLibrary, LoginSucceedsAndKeyValuesStayInMemory) {
  MakeBridge();
  std::vector<std::string> answers;
  // The flag is joined to the message as a digit, so success reads "1desktop login", and a second
  // answer would lengthen the list.
  app_->Login([&](bool ok, const std::string& msg) { answers.push_back(std::to_string(ok) + msg); });
  Frames(3);
  EXPECT_EQ(answers, std::vector<std::string>{"1desktop login"});
  app_->SetKeyValue2NativeCode("tag", "revive");
  EXPECT_EQ(app_->GetKeyValueFromNativeCode("tag"), "revive");
  EXPECT_EQ(app_->GetKeyValueFromNativeCode("none"), std::nullopt);
  // Looks in the library's own map, to show that the value went through the bridge and was not
  // merely kept by it.
  EXPECT_EQ(library_->keyValues().at("tag"), "revive");
  // The login asked for the icon, which the library drew.
  const auto icon = app_->appIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 64);
}

TEST_F(DesktopLibrary, AnalyticsEventsAreWrittenUnpackedAndPrinted) {
  MakeBridge();  // sends the device report
  // Capture starts after the bridge is made, so the device report is missing from the printed text
  // though it is the first of the three lines in the file.
  testing::internal::CaptureStdout();
  app_->AnalyticsCustom("gt_level_end", AnalyticsParams{{"time", 30.5f}, {"win", true}, {"AppTag", "zo_an"}});
  app_->AnalyticsCustom("gt_plain");
  const std::string printed = testing::internal::GetCapturedStdout();
  std::vector<engine::Json> lines;
  std::istringstream file(AnalyticsFile());
  for (std::string line; std::getline(file, line);) lines.push_back(*engine::ParseJson(line));
  // Must stop the test on a wrong count, since the lines are indexed below.
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["event"], "orbis_system_info");
  EXPECT_TRUE(lines[0]["params"]["content"].is_string());
  EXPECT_EQ(lines[1], engine::Json::parse(
                          R"({"event": "gt_level_end", "params": {"time": "30.5", "win": "True", "AppTag": "zo_an"}})"));
  // An event sent without parameters carries null, not an empty object.
  EXPECT_EQ(lines[2], engine::Json::parse(R"({"event": "gt_plain", "params": null})"));
  // Unlike the parsed comparison above, this pins the printed text itself: compact, with the
  // parameters in the order given.
  EXPECT_NE(printed.find(R"("event":"gt_level_end","params":{"time":"30.5","win":"True","AppTag":"zo_an"})"),
            std::string::npos);
}

TEST_F(DesktopLibrary, PackedParametersUnpackInOrder) {
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(DesktopNativeLibrary::UnpackParameters(""), Pairs{});
  EXPECT_EQ(DesktopNativeLibrary::UnpackParameters("k#%#v"), (Pairs{{"k", "v"}}));
  // Cut at each "#%#" the text gives a, an empty piece, b and x, which pair up as a with nothing
  // and b with x. Dropping empty pieces would shift every later pair.
  EXPECT_EQ(DesktopNativeLibrary::UnpackParameters("a#%##%#b#%#x"), (Pairs{{"a", ""}, {"b", "x"}}));
  // A key with no separator after it is kept with an empty value, while empty text gives no pair
  // at all.
  EXPECT_EQ(DesktopNativeLibrary::UnpackParameters("odd"), (Pairs{{"odd", ""}}));
}

TEST_F(DesktopLibrary, TheBootSceneStartsTheGameAgainstTheLibrary) {
  testing::internal::CaptureStdout();
  // MakeBridge is not called here: the application object comes from the scene, so app_ stays
  // null.
  engine::SceneManager::LoadScene("Launch");
  Seconds(4);  // 3 s of splash, then the loading scene's fades
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
  EXPECT_TRUE(log_->Contains("NAV-callback_loginSucceed"));
  EXPECT_NE(printed.find("orbis_system_info"), std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(dataDir_ / "data" / "appicon.png"));
  EXPECT_FALSE(log_->Contains("Java call"));  // every call was answered
}

TEST_F(DesktopLibrary, QuittingEndsTheFrameLoopAndTheIconStaysInItsFolder) {
  // A path outside the data folder is passed over without an exception, so only the missing file
  // shows the refusal.
  Call("SaveAppIcon2Png", {(dataDir_ / "elsewhere.png").string()});
  EXPECT_FALSE(std::filesystem::exists(dataDir_ / "elsewhere.png"));
  MakeBridge();
  app_->QuitApp();
  // Step returning false is what tells the frame loop to end.
  EXPECT_FALSE(engine().Step(kDt));
}

}  // namespace
}  // namespace apptest
