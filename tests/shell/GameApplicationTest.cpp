// The application object's start-up, the splash completion, the reminders
// it schedules on focus loss and the play-time reports of its tracker.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/core/WallClock.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "promo/MoreGameManager.h"
#include "shell/Archive.h"
#include "shell/ABTestManager.h"
#include "shell/GameApplication.h"
#include "shell/LoadingScene.h"
#include "shell/OnlineTime.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

namespace shelltest {
namespace {

using engine::GameObject;
using engine::JavaValue;
using testsupport::FakeNative;

constexpr const char* kUBridge = "com.tovgame.UBridge";

// Keeps the reminders the Android bridge would drop.
class RecordingApplication : public GameApplication {
 public:
  // A scheduled text and its wait in seconds, counted from the moment of scheduling.
  struct Reminder {
    std::string text;
    float wait;
  };
  std::vector<Reminder> reminders;
  int clears = 0;
  void AddLocalNotification(const std::string& text, float waitSecond) override {
    reminders.push_back({text, waitSecond});
  }
  // Empties the list as well as counting, so reminders holds only what was scheduled since the
  // last clear.
  void ClearAllLocalNotifications() override {
    ++clears;
    reminders.clear();
  }
};

class Startup : public testsupport::EngineTest {
 protected:
  // The bridge's answers are in place before a test first calls GameApplication::Instance(), since
  // start-up asks for the activity and the tag right away.
  void SetUp() override {
    EngineTest::SetUp();
    native_ = FakeNative::Install();
    native_->Answer(kUBridge, "GetAppActivity", engine::JavaObjectRef{"activity"});
    native_->Answer(kUBridge, "GetTag", std::string("zo_an"));
  }
  // The packed parameters of every "AnalyticsCustom" call of that event.
  std::vector<std::string> Events(const std::string& name) const {
    std::vector<std::string> out;
    // The event's name is the first argument and its parameters, packed into one string, the
    // second.
    for (const auto& call : native_->CallsTo("AnalyticsCustom"))
      if (std::get<std::string>(call.args[0]) == name) out.push_back(std::get<std::string>(call.args[1]));
    return out;
  }
  // The names of all bridge calls so far, oldest first, for checks of the order.
  std::vector<std::string> Methods() const {
    std::vector<std::string> out;
    for (const auto& call : native_->calls()) out.push_back(call.method);
    return out;
  }
  std::shared_ptr<FakeNative> native_;
};

// The answers of the fake bridge serve as probes: each one notes the state of the application
// object at the moment start-up makes that call. The notes in seen then prove what was done before
// and what after it.
TEST_F(Startup, RunsItsStepsInOrder) {
  // Vibration is stored as off, so the note "still" below proves that the stored setting was
  // already loaded when the tag was asked for.
  Archive::SetBool("IsTapticImpactOpened", false);
  std::vector<std::string> seen;
  native_->Answer(kUBridge, "GetAppActivity", [&](const FakeNative::Call&) {
    seen.push_back(std::string("activity: named ") + (GameObject::Find("__tovapplication__") ? "yes" : "no"));
    return JavaValue(engine::JavaObjectRef{"activity"});
  });
  native_->Answer(kUBridge, "GetTag", [&](const FakeNative::Call&) {
    GameObject* app = GameObject::Find("__tovapplication__");
    // The tag is asked for more than once during start-up. Only the first request after the
    // activity's note is recorded.
    if (app && seen.size() == 1)
      seen.push_back(std::string("remote request: ") + (app->GetComponent<MoreGameManager>() ? "promo " : "") +
                     (app->GetComponent<OnlineTime>() ? "tracker " : "") +
                     (app->GetComponent<GameApplication>()->IsTapticImpactOpened() ? "vibrating" : "still"));
    return JavaValue(std::string("zo_an"));
  });
  // When the device report goes out, the object already sits in the scene that survives loading,
  // but the frame rate is still -1. The 60 checked below is therefore set after the report.
  native_->Answer(kUBridge, "AnalyticsCustom", [&](const FakeNative::Call& call) {
    GameObject* app = GameObject::Find("__tovapplication__");
    if (std::get<std::string>(call.args[0]) == "orbis_system_info")
      seen.push_back(std::string("report: ") + (app->scene() == engine().survivorScene() ? "survives " : "") +
                     std::to_string(engine::Application::targetFrameRate()));
    return JavaValue();
  });

  GameApplication* app = GameApplication::Instance();
  EXPECT_EQ(seen, (std::vector<std::string>{"activity: named no", "remote request: promo tracker still",
                                            "report: survives -1"}));
  EXPECT_EQ(engine::Application::targetFrameRate(), 60);
  EXPECT_FALSE(engine::Screen::multiTouchEnabled());
  EXPECT_NE(GameObject::Find("DevicePerformanceUtil"), nullptr);
  EXPECT_EQ(GameApplication::Instance(), app);
  EXPECT_EQ(app->mSelfTrans.Get(), app->transform());
  // No splash in this scene: the game starts at once.
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "SplashNode"));
  // The device report, then the game data's "gt_init_info"; after the
  // splash: login, then the banner.
  EXPECT_EQ(Methods(), (std::vector<std::string>{"GetAppActivity", "GetTag", "AnalyticsCustom", "GetTag",
                                                 "AnalyticsCustom", "Login", "GetDeviceInformation",
                                                 "SaveAppIcon2Png", "HideBanner", "ShowBanner"}));
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
}

TEST_F(Startup, WithoutAStartupSceneItEndsAfterTheDeviceTier) {
  GameApplication::StartupScene = "";
  // A splash node is provided so that there is something to leave alone: it must still have its
  // single component after the start has ended early.
  GameObject* splash = GameObject::Create("SplashNode");
  GameApplication::Instance();
  Frames(2);
  EXPECT_EQ(native_->Count("Login"), 0);
  EXPECT_FALSE(LoadingScene::Loading);
  EXPECT_EQ(splash->components().size(), 1u);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(GameObject::Find("DevicePerformanceUtil"), nullptr);  // applied and gone
}

TEST_F(Startup, TheBootSceneLeadsIntoTheGameScene) {
  engine::SceneManager::LoadScene("Launch");
  Seconds(4);  // 3 s of splash, then the loading scene's fades
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
  EXPECT_FALSE(LoadingScene::Loading);
  GameApplication* app = GameApplication::Instance();
  EXPECT_EQ(app->name(), "__tovapplication__");
  // One login over the whole way from the boot scene to the game scene. A second application
  // object starting up on the way would raise the count.
  EXPECT_EQ(native_->Count("Login"), 1);
}

TEST_F(Startup, TheDeviceReportNamesTheDevicesPropertiesButNotItsOwnersName) {
  engine::DeviceInfo info;
  info.deviceName = "Alice's phone";
  // A property without a value must be left out of the report, just like the device's name.
  info.graphicsDeviceVendor.clear();
  engine::Device::Set(info);
  GameApplication::StartupScene = "";
  GameApplication::Instance();
  const std::vector<std::string> reports = Events("orbis_system_info");
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_TRUE(reports[0].starts_with("content#%#"));
  // The prefix "content#%#" is ten characters long, so the rest is the JSON text alone.
  const std::string text = reports[0].substr(10);
  const auto report = engine::ParseJson(text);
  ASSERT_TRUE(report && report->is_object());
  EXPECT_NE(text.find('\n'), std::string::npos);  // pretty-printed
  EXPECT_FALSE(report->contains("deviceName"));
  EXPECT_FALSE(report->contains("graphicsDeviceVendor"));
  // Values are reported as strings, numbers included.
  EXPECT_EQ((*report)["processorCount"], "8");
  // The report is one entry shorter than the device's own list, so no further property may get
  // lost.
  EXPECT_EQ(report->size(), info.SystemProperties().size() - 1);
  EXPECT_TRUE(log_->Contains("[SystemInfo:]{"));
}

TEST_F(Startup, LoginSetsUpThePromotionClientOnce) {
  native_->Answer(kUBridge, "GetDeviceInformation", std::string(R"({"model": "x"})"));
  GameApplication::StartupScene = "";
  GameApplication* app = GameApplication::Instance();
  // Start-up ended before its own login here, so the two calls counted below are these two.
  app->Login();
  app->Login();
  MoreGameManager* promo = MoreGameManager::Instance();
  EXPECT_EQ(promo->gameObject(), app->gameObject());
  EXPECT_TRUE(promo->mHasSetup);
  EXPECT_EQ(promo->deviceInfo["model"], "x");
  EXPECT_EQ(native_->Count("Login"), 2);
  native_->ClearCalls();
  // The flag is turned round on its way to the bridge: a full-screen ad that opens (true) hides
  // the banner (false), and one that closes brings it back.
  promo->onShowFullScreenAds(true);
  promo->onShowFullScreenAds(false);
  ASSERT_EQ(native_->Count("SetBannerVisible"), 2);
  EXPECT_EQ(native_->calls()[0].args, std::vector<JavaValue>{false});
  EXPECT_EQ(native_->calls()[1].args, std::vector<JavaValue>{true});
  promo->onInstallApk("/data/x.apk");
  EXPECT_EQ(native_->Last("InstallApk")->args, std::vector<JavaValue>{"/data/x.apk"});
}

// Fixes the clock and the time zone, lets the game lose focus and compares the waits of the
// reminders this schedules.
class Reminders : public Startup {
 protected:
  void SetUp() override {
    Startup::SetUp();
    GameApplication::StartupScene = "";
  }
  // Leaves the game at the local time given, in the zone given.
  RecordingApplication* LeaveAt(const char* zone, engine::LocalDateTime local, int milliseconds = 0) {
    ::setenv("TZ", zone, 1);
    // The zone is set before this line because it decides which instant the local time stands for.
    engine::WallClock::SetFixed(*engine::WallClock::FromLocal(local), milliseconds);
    auto* app = GameObject::Create("app")->AddComponent<RecordingApplication>();
    // The focus change is only posted here; the frame after it delivers it to the component.
    engine().PostFocus(false);
    Frames(1);
    return app;
  }
  static std::vector<float> Waits(const RecordingApplication& app) {
    std::vector<float> out;
    for (const auto& r : app.reminders) out.push_back(r.wait);
    return out;
  }
};

constexpr int kHour = 3600;

TEST_F(Reminders, LateAtNightTomorrowEveningAndTheNoonsAndEveningsAfter) {
  // POSIX zone names count westwards, so "CST-8" is eight hours ahead of UTC. From 23:30, 22.5 h
  // lead to 22:00 the next evening. Then come the noons 2, 4 and 6 days on (36.5 h is 12:00 on the
  // 17th) and 18:00 on the days 3, 5 and 7 (66.5 h is 18:00 on the 18th).
  RecordingApplication* app = LeaveAt("CST-8", {2026, 1, 15, 23, 30, 0});
  EXPECT_EQ(Waits(*app), (std::vector<float>{22.5f * kHour, 36.5f * kHour, 84.5f * kHour, 132.5f * kHour,
                                             66.5f * kHour, 114.5f * kHour, 162.5f * kHour}));
  // Each text is one of its message's alternatives.
  ASSERT_EQ(app->reminders.size(), 7u);
  // A message row holds several texts separated by "|||". The reminder must be a part of the row
  // without a separator in it, that is, one single alternative.
  const std::string morrow = *GameApplication::MessageText("notify:nextday");
  EXPECT_NE(morrow.find(app->reminders[0].text), std::string::npos);
  EXPECT_EQ(app->reminders[0].text.find("|||"), std::string::npos);
  EXPECT_NE(GameApplication::MessageText("notify:thirdday")->find(app->reminders[1].text), std::string::npos);
  EXPECT_NE(GameApplication::MessageText("notify:fourthday")->find(app->reminders[6].text), std::string::npos);
}

TEST_F(Reminders, EarlyInTheMorningTheDayThatHasBegunCountsAsToday) {
  // At 03:00 the first reminder comes at 22:00 the same day, 19 h away, and the first noon is the
  // next one, 33 h away. Counted from the 14th these are the same days as in the test before.
  RecordingApplication* app = LeaveAt("CST-8", {2026, 1, 15, 3, 0, 0});
  EXPECT_EQ(Waits(*app), (std::vector<float>{19.0f * kHour, 33.0f * kHour, 81.0f * kHour, 129.0f * kHour,
                                             63.0f * kHour, 111.0f * kHour, 159.0f * kHour}));
}

TEST_F(Reminders, InTheDayTheFirstComesADayLaterAndTheRestAtCalendarHours) {
  // Summer time starts on 29 March in this zone: the days after it are an hour shorter.
  RecordingApplication* app = LeaveAt("CET-1CEST,M3.5.0,M10.5.0/3", {2026, 3, 27, 10, 15, 20});
  // From 10:15:20 to noon two days later the clock shows 49 h 44 min 40 s, but one hour is skipped
  // on the 29th, so 175480 s really pass. The later reminders all lie after the change, so plain
  // multiples of an hour lead on from here. The first is exactly 24 h away.
  const float toNoonIn2Days = 49 * kHour + 44 * 60 + 40 - kHour;
  EXPECT_EQ(Waits(*app), (std::vector<float>{86400, toNoonIn2Days, toNoonIn2Days + 48 * kHour,
                                             toNoonIn2Days + 96 * kHour, toNoonIn2Days + 30 * kHour,
                                             toNoonIn2Days + 78 * kHour, toNoonIn2Days + 126 * kHour}));
}

TEST_F(Reminders, EachWaitCutsOffTheFractionOfASecondLeftFromNow) {
  RecordingApplication* app = LeaveAt("UTC", {2026, 1, 15, 12, 34, 56}, 789);
  // 12:00 two days on is 170703.211 s away.
  const float toNoonIn2Days = 170703;
  // The waits are whole seconds well below 2^24, which a float holds exactly, so they can be
  // compared for equality.
  EXPECT_EQ(Waits(*app), (std::vector<float>{86400, toNoonIn2Days, toNoonIn2Days + 48 * kHour,
                                             toNoonIn2Days + 96 * kHour, toNoonIn2Days + 30 * kHour,
                                             toNoonIn2Days + 78 * kHour, toNoonIn2Days + 126 * kHour}));
}

TEST_F(Reminders, FocusGainOnlyClearsAndMissingMessagesScheduleNothing) {
  RecordingApplication* app = LeaveAt("UTC", {2026, 1, 15, 12, 0, 0});
  // Losing focus clears too, before it schedules. In the other order the new reminders would be
  // wiped with the old ones.
  EXPECT_EQ(app->clears, 1);
  engine().PostFocus(true);
  Frames(1);
  EXPECT_EQ(app->clears, 2);
  EXPECT_TRUE(app->reminders.empty());

  // A message table without the reminder rows.
  useScratchResources_ = true;
  RestartEngine();
  FakeNative::Install();
  GameApplication::StartupScene = "";
  WriteResource("MessageTemplate.txt", "other%^%@1");
  auto* bare = GameObject::Create("app")->AddComponent<RecordingApplication>();
  // Focus is lost twice, so scheduling is tried twice, yet the warning about the missing messages
  // may appear only once.
  for (bool focus : {false, true, false}) {
    engine().PostFocus(focus);
    Frames(1);
  }
  EXPECT_TRUE(bare->reminders.empty());
  int warnings = 0;
  for (const auto& line : log_->lines()) warnings += line.text.find("reminder messages are missing") != std::string::npos;
  EXPECT_EQ(warnings, 1);
}

// Starts the application object with its play-time tracker in SetUp, so the time a test lets pass
// is counted from there.
class PlayTime : public Startup {
 protected:
  void SetUp() override {
    Startup::SetUp();
    GameApplication::StartupScene = "";
    GameApplication::Instance();
  }
  std::vector<std::string> Reports() const { return Events("Event_GameRunTime"); }
};

TEST_F(PlayTime, ReportsEveryThirtySecondsWithTimeTagAndVariant) {
  // Nothing is sent at 29.9 s, the first report falls before 30.1 s and the second before 60.1 s.
  // Both say 30, so a report carries the time since the last one, not the total.
  Seconds(29.9f);
  EXPECT_TRUE(Reports().empty());
  Seconds(0.2f);
  Seconds(30);
  const std::string report = "time#%#30#%#AppTag#%#zo_an#%#ABT#%#" + ABTestManager::abtValue();
  EXPECT_EQ(Reports(), (std::vector<std::string>{report, report}));
}

TEST_F(PlayTime, FocusLossReportsQuitReportsAndTimeWithoutFocusIsNotCounted) {
  Seconds(10);
  engine().PostFocus(false);
  Frames(1);  // the loss arrives in this frame
  ASSERT_EQ(Reports().size(), 1u);
  // The frame that delivers the loss still counts: 10 s plus one frame of 0.015625 s.
  EXPECT_EQ(Reports()[0], "time#%#10.015625#%#AppTag#%#zo_an#%#ABT#%#" + ABTestManager::abtValue());
  Seconds(5);
  engine().PostFocus(true);
  Frames(1);
  // Gaining focus sends no report of its own.
  EXPECT_EQ(Reports().size(), 1u);
  Seconds(4);
  engine::Application::Quit();
  EXPECT_FALSE(engine().Step(kDt));
  ASSERT_EQ(Reports().size(), 2u);
  // 4 s and one frame of 0.015625 s. The 5 s without focus are missing, and so are the 10 s
  // already reported.
  EXPECT_EQ(Reports()[1], "time#%#4.015625#%#AppTag#%#zo_an#%#ABT#%#" + ABTestManager::abtValue());
}

}  // namespace
}  // namespace shelltest
