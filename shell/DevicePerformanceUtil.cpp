/*
 * Settles on a performance tier and turns it into a screen resolution and a quality level.
 * ModifySettings creates a short-lived object; its LateUpdate reads the stored choice, resolves
 * Auto from the hardware, calls Apply if the tier differs from the last one, and destroys the
 * object. Scaling starts from a screen size captured once, before the first tier is applied.
 */
#include "shell/DevicePerformanceUtil.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/render/QualitySettings.h"
#include "shell/Archive.h"

namespace {
constexpr const char* kLevelKey = "DevicePerformanceLevel";
// Intel's PCI vendor id: integrated graphics.
constexpr int kIntelVendorId = 0x8086;
}  // namespace

int DevicePerformanceUtil::sOriginWidth = 0;
int DevicePerformanceUtil::sOriginHeight = 0;
DevicePerformanceLevel DevicePerformanceUtil::sLastPerformanceLevel = DevicePerformanceLevel::High;
const bool DevicePerformanceUtil::kResetRegistered = engine::Engine::AddProcessReset([] {
  sOriginWidth = 0;
  sOriginHeight = 0;
  sLastPerformanceLevel = DevicePerformanceLevel::High;
});

void DevicePerformanceUtil::CaptureOrigin() {
  // A width of 0 means not captured yet. Reading again after a tier was applied could take the
  // reduced size for the full one, so that Mid after Low would give 0.4 * 0.7 = 0.28 of the
  // screen.
  if (sOriginWidth > 0) return;
  sOriginWidth = engine::Screen::width();
  sOriginHeight = engine::Screen::height();
}

int DevicePerformanceUtil::originScreenWidth() {
  CaptureOrigin();
  return sOriginWidth;
}

int DevicePerformanceUtil::originScreenHeight() {
  CaptureOrigin();
  return sOriginHeight;
}

DevicePerformanceLevel DevicePerformanceUtil::lastPerformanceLevel() { return sLastPerformanceLevel; }

DevicePerformanceLevel DevicePerformanceUtil::performanceLevel() {
  // A stored number outside the tiers reads as Auto.
  constexpr int kAuto = static_cast<int>(DevicePerformanceLevel::Auto);
  return static_cast<DevicePerformanceLevel>(Archive::GetInt(
      kLevelKey, kAuto, {kAuto, static_cast<int>(DevicePerformanceLevel::High), kAuto, engine::Outside::fallback}));
}

void DevicePerformanceUtil::SetPerformanceLevel(DevicePerformanceLevel level) {
  // Stored before ModifySettings, because the object made there gets no tier passed and reads it
  // back from the archive.
  Archive::SetInt(kLevelKey, static_cast<int>(level));
  Archive::Save();
  ModifySettings();
}

void DevicePerformanceUtil::ModifySettings() {
  CaptureOrigin();
  engine::GameObject::Create("DevicePerformanceUtil")->AddComponent<DevicePerformanceUtil>();
}

DevicePerformanceLevel DevicePerformanceUtil::GetDevicePerformanceLevel() {
  const engine::DeviceInfo& device = engine::Device::Info();
  // This test outranks memory: four processors give Low however much memory there is. After it,
  // High needs both g >= 6000 and s >= 8000; g = 8000 with s = 6000 gives Mid, and so does g =
  // 4000 with s = 16000.
  if (device.graphicsDeviceVendorID == kIntelVendorId || device.processorCount <= 4) return DevicePerformanceLevel::Low;
  const int g = device.graphicsMemorySize;
  const int s = device.systemMemorySize;
  if (g >= 6000) {
    if (s >= 8000) return DevicePerformanceLevel::High;
    return s >= 4000 ? DevicePerformanceLevel::Mid : DevicePerformanceLevel::Low;
  }
  return g < 2000 || s < 4000 ? DevicePerformanceLevel::Low : DevicePerformanceLevel::Mid;
}

void DevicePerformanceUtil::LateUpdate() {
  DevicePerformanceLevel tier = performanceLevel();
  if (tier == DevicePerformanceLevel::Auto) tier = GetDevicePerformanceLevel();
  // When two requests fall in one frame, the second object finds the tier already recorded and
  // does not set the resolution again.
  if (tier != sLastPerformanceLevel) {
    sLastPerformanceLevel = tier;
    Apply(tier);
  }
  engine::Destroy(gameObject());
}

void DevicePerformanceUtil::Apply(DevicePerformanceLevel tier) {
  // These defaults are the High tier. On a 1920 by 1080 screen, Low gives 768 by 432; the casts
  // below drop any fraction.
  float scale = 1;
  int quality = 2;
  switch (tier) {
    case DevicePerformanceLevel::High: break;
    case DevicePerformanceLevel::Mid: scale = 0.7f, quality = 1; break;
    case DevicePerformanceLevel::Low: scale = 0.4f, quality = 0; break;
    default: return;
  }
  const int width = static_cast<int>(static_cast<float>(originScreenWidth()) * scale);
  const int height = static_cast<int>(static_cast<float>(originScreenHeight()) * scale);
  engine::Screen::SetResolution(width, height);
  engine::QualitySettings::SetQualityLevel(quality);
}

ENGINE_REGISTER_CLASS(DevicePerformanceUtil, engine::Behaviour) {}
