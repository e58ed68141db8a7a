// The performance tier: its detection from the device, and what applying
// it does to the resolution and quality level, once, after the frame's updates.
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "shell/Archive.h"
#include "shell/DevicePerformanceUtil.h"
#include "support/EngineTest.h"

namespace shelltest {
namespace {

using Level = DevicePerformanceLevel;

struct DeviceCase {
  int vendorId, processors, graphicsMb, systemMb;
  Level expected;
};
// Test names and listings show the device, not the case's bytes.
std::string DeviceName(const DeviceCase& c) {
  return "vendor" + std::to_string(c.vendorId) + "_cpus" + std::to_string(c.processors) + "_gpu" +
         std::to_string(c.graphicsMb) + "MB_ram" + std::to_string(c.systemMb) + "MB";
}
void PrintTo(const DeviceCase& c, std::ostream* os) { *os << DeviceName(c); }

class TierDetection : public testsupport::EngineTest, public ::testing::WithParamInterface<DeviceCase> {};

TEST_P(TierDetection, FollowsVendorProcessorsAndMemory) {
  const DeviceCase c = GetParam();
  engine::DeviceInfo info;
  info.graphicsDeviceVendorID = c.vendorId;
  info.processorCount = c.processors;
  info.graphicsMemorySize = c.graphicsMb;
  info.systemMemorySize = c.systemMb;
  engine::Device::Set(info);
  EXPECT_EQ(DevicePerformanceUtil::GetDevicePerformanceLevel(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Devices, TierDetection,
                         ::testing::Values(DeviceCase{0x8086, 16, 16000, 32000, Level::Low},
                                           DeviceCase{0, 4, 16000, 32000, Level::Low},
                                           DeviceCase{0, 8, 6000, 8000, Level::High},
                                           DeviceCase{0, 8, 6000, 7999, Level::Mid},
                                           DeviceCase{0, 8, 6000, 4000, Level::Mid},
                                           DeviceCase{0, 8, 6000, 3999, Level::Low},
                                           DeviceCase{0, 8, 1999, 16000, Level::Low},
                                           DeviceCase{0, 8, 2000, 4000, Level::Mid},
                                           DeviceCase{0, 8, 5999, 3999, Level::Low}),
                         [](const auto& info) { return DeviceName(info.param); });

class TierApplying : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::DeviceInfo info;
    info.screenWidth = 1080;
    info.screenHeight = 2340;
    engine::Device::Set(info);
  }
};

TEST_F(TierApplying, ATierScalesTheStartResolutionAfterTheFramesUpdates) {
  DevicePerformanceUtil::SetPerformanceLevel(Level::Mid);
  EXPECT_EQ(engine::Screen::width(), 1080);  // not before the end of the frame
  Frames(1);
  EXPECT_EQ(engine::Screen::width(), 756);
  EXPECT_EQ(engine::Screen::height(), 1638);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(engine::GameObject::Find("DevicePerformanceUtil"), nullptr);
  EXPECT_EQ(engine::Prefs::store()->GetInt("DevicePerformanceLevel"), 2);

  // Scaled from the start resolution, not from the current one.
  DevicePerformanceUtil::SetPerformanceLevel(Level::Low);
  Frames(1);
  EXPECT_EQ(engine::Screen::width(), 432);
  EXPECT_EQ(engine::Screen::height(), 936);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 0);
  EXPECT_EQ(DevicePerformanceUtil::lastPerformanceLevel(), Level::Low);

  DevicePerformanceUtil::SetPerformanceLevel(Level::High);
  Frames(1);
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 2);
}

TEST_F(TierApplying, TheTierAlreadyAppliedChangesNothing) {
  // A High device at start keeps the engine's own settings.
  engine::QualitySettings::SetQualityLevel(1);
  DevicePerformanceUtil::ModifySettings();
  Frames(1);
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);

  // Auto on a Low device whose last tier is Low.
  engine::DeviceInfo lowDevice = engine::Device::Info();
  lowDevice.processorCount = 2;
  engine::Device::Set(lowDevice);
  DevicePerformanceUtil::SetLastPerformanceLevel(Level::Low);
  DevicePerformanceUtil::SetPerformanceLevel(Level::Auto);
  Frames(1);
  EXPECT_EQ(engine::Screen::width(), 1080);
  EXPECT_EQ(engine::QualitySettings::GetQualityLevel(), 1);
  EXPECT_EQ(engine::GameObject::Find("DevicePerformanceUtil"), nullptr);
}

// A stored number outside the tiers is no choice of the player's: it reads as Auto, said once.
TEST_F(TierApplying, AStoredNumberOutsideTheTiersReadsAsAuto) {
  Archive::SetInt("DevicePerformanceLevel", 7);
  EXPECT_EQ(DevicePerformanceUtil::performanceLevel(), DevicePerformanceLevel::Auto);
  DevicePerformanceUtil::ModifySettings();
  Frames(1);
  EXPECT_EQ(DevicePerformanceUtil::lastPerformanceLevel(), DevicePerformanceUtil::GetDevicePerformanceLevel());
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning,
                             "preferences: \"DevicePerformanceLevel\" holds 7, which is outside 0 to 3; using 0"));
}

}  // namespace
}  // namespace shelltest
