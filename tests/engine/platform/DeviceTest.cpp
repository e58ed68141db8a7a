/*
 * Checks what Application, Screen and Device report about the machine an engine runs on: the
 * desktop defaults, a DeviceInfo replaced whole through Device::Set, and settings changed one at a
 * time. The accessors are static and answer for the current engine, so the tests that use them
 * first build an Engine and install the layers on it. Changes posted to the engine, such as focus,
 * show up after the next Step. The name lookups need no engine.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

TEST(Device, DesktopDefaultsArePortraitPhoneWithFullSafeArea) {
  Engine engine(EngineConfig{.persistentDataPath = "/tmp/shooter-device-test"});
  testsupport::InstallEngineLayers(engine);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 1920);
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 1080, 1920}));
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/shooter-device-test");
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_FALSE(Application::isMobilePlatform());
  EXPECT_EQ(SystemLanguageName(Application::systemLanguage()), "English");
  EXPECT_FALSE(Application::identifier().empty());
  EXPECT_FALSE(Device::Info().deviceUniqueIdentifier.empty());
  // A rate of -1 means that none has been set; asking for 0 later reads back as -1 too.
  EXPECT_EQ(Application::targetFrameRate(), -1);
  EXPECT_TRUE(Screen::multiTouchEnabled());
}

// The inner scope ends the first engine before the second is built, so the defaults seen at the
// end show that nothing passed to Device::Set outlived its engine.
TEST(Device, SetReplacesTheInfoOfTheCurrentEngineOnly) {
  {
    Engine engine;
    testsupport::InstallEngineLayers(engine);
    DeviceInfo info;
    info.platform = RuntimePlatform::Android;
    info.systemLanguage = SystemLanguage::ChineseSimplified;
    info.identifier = "com.example.app";
    info.version = "1.2.0";
    info.screenWidth = 1080;
    info.screenHeight = 2340;
    // Given as x, y, width and height: 60 + 2200 = 2260, so 80 of the 2340 rows stay outside the
    // area at the far end.
    info.safeArea = {0, 60, 1080, 2200};
    // Hexadecimal here and decimal in the check below: 0x8086 is 32902.
    info.graphicsDeviceVendorID = 0x8086;
    Device::Set(info);
    EXPECT_TRUE(Application::isMobilePlatform());
    EXPECT_EQ(RuntimePlatformName(Application::platform()), "Android");
    EXPECT_EQ(SystemLanguageName(Application::systemLanguage()), "ChineseSimplified");
    EXPECT_EQ(Application::identifier(), "com.example.app");
    EXPECT_EQ(Application::version(), "1.2.0");
    EXPECT_EQ(Screen::height(), 2340);
    EXPECT_EQ(Screen::safeArea(), (Rect{0, 60, 1080, 2200}));
    EXPECT_EQ(Device::Info().graphicsDeviceVendorID, 32902);
    // An info without a data folder keeps the engine's.
    EXPECT_EQ(Application::persistentDataPath(), engine.config().persistentDataPath.string());
  }
  Engine next;
  testsupport::InstallEngineLayers(next);
  EXPECT_EQ(Application::platform(), RuntimePlatform::LinuxPlayer);
  EXPECT_EQ(Screen::height(), 1920);
}

TEST(Device, SetResolutionScalesTheSafeAreaAndRefusesEmptySizes) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  DeviceInfo info;
  info.screenWidth = 1080;
  info.screenHeight = 2340;
  info.safeArea = {0, 100, 1080, 2140};
  Device::Set(info);
  // Both sides shrink by 0.7 (1080 to 756, 2340 to 1638), so the safe area should start at 70 and
  // be 1498 high. Comparing fractions of the height avoids depending on how those are rounded.
  Screen::SetResolution(756, 1638);
  EXPECT_EQ(Screen::width(), 756);
  EXPECT_EQ(Screen::height(), 1638);
  const Rect safe = Screen::safeArea();
  EXPECT_FLOAT_EQ(safe.y / 1638.0f, 100.0f / 2340.0f);
  EXPECT_FLOAT_EQ(safe.height / 1638.0f, 2140.0f / 2340.0f);
  // One zero side is enough to refuse the whole call, so the width stays at 756.
  Screen::SetResolution(0, 100);
  EXPECT_EQ(Screen::width(), 756);
}

TEST(Device, SettingsChangedAtRunTime) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetTargetFrameRate(0);
  EXPECT_EQ(Application::targetFrameRate(), -1);
  Screen::SetMultiTouchEnabled(false);
  EXPECT_FALSE(Screen::multiTouchEnabled());
}

TEST(Device, FocusFollowsDeliveredChangesAndQuitStopsTheLoop) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  EXPECT_TRUE(Application::isFocused());
  engine.PostFocus(false);
  EXPECT_TRUE(Application::isFocused());  // delivered in the next frame
  engine.Step(1.0f / 64);
  EXPECT_FALSE(Application::isFocused());
  engine.PostFocus(true);
  engine.Step(1.0f / 64);
  EXPECT_TRUE(Application::isFocused());
  Application::Quit();
  // Step returns false once Quit has been called, which is how the loop driving the engine learns
  // to stop.
  EXPECT_FALSE(engine.Step(1.0f / 64));
}

TEST(Device, SystemPropertiesListEveryPresentDeviceValue) {
  Engine engine;
  testsupport::InstallEngineLayers(engine);
  DeviceInfo info;
  // An empty value counts as absent and is left out of the list, which the null result for
  // deviceName checks below.
  info.deviceName.clear();
  info.processorCount = 4;
  Device::Set(info);
  const auto properties = Device::Info().SystemProperties();
  // Returns a pointer into properties, valid while that list lives, or null for a missing name.
  // Callers assert that it is not null before reading through it.
  auto find = [&](const std::string& name) -> const std::string* {
    for (const auto& [key, value] : properties)
      if (key == name) return &value;
    return nullptr;
  };
  ASSERT_NE(find("processorCount"), nullptr);
  EXPECT_EQ(*find("processorCount"), "4");
  ASSERT_NE(find("deviceUniqueIdentifier"), nullptr);
  EXPECT_EQ(*find("deviceUniqueIdentifier"), info.deviceUniqueIdentifier);
  EXPECT_EQ(find("deviceName"), nullptr);
  EXPECT_EQ(find("identifier"), nullptr);  // the application's, not the device's
}

TEST(Device, LanguageNamesAreTheEnumerationsValueNames) {
  EXPECT_EQ(SystemLanguageName(SystemLanguage::Afrikaans), "Afrikaans");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::Japanese), "Japanese");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
  EXPECT_EQ(SystemLanguageName(SystemLanguage::Unknown), "Unknown");
}

}  // namespace
}  // namespace engine
