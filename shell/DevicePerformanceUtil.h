#pragma once
// The performance tier: the player's choice, or on Auto one detected from
// the graphics vendor, processor count and memory. Applying a tier scales
// the render resolution from the screen size at process start and sets the
// quality level. An instance lives for one frame: it applies the tier after
// that frame's updates and removes its object.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"

enum class DevicePerformanceLevel { Auto = 0, Low = 1, Mid = 2, High = 3 };

ENGINE_REGISTER_ENUM(DevicePerformanceLevel, {{"Auto", DevicePerformanceLevel::Auto},
                                              {"Low", DevicePerformanceLevel::Low},
                                              {"Mid", DevicePerformanceLevel::Mid},
                                              {"High", DevicePerformanceLevel::High}})

class DevicePerformanceUtil : public engine::Behaviour {
 public:
  // The full resolution the tiers scale from: the screen when first read.
  static int originScreenWidth();
  static int originScreenHeight();

  // The tier applied last (High at start, so a High device applies nothing).
  static DevicePerformanceLevel lastPerformanceLevel();
  static void SetLastPerformanceLevel(DevicePerformanceLevel level) { sLastPerformanceLevel = level; }

  // The player's choice, stored as "DevicePerformanceLevel"; setting it saves
  // and applies it. A stored number outside the tiers becomes the last tier
  // when applied, and sets nothing.
  static DevicePerformanceLevel performanceLevel();
  static void SetPerformanceLevel(DevicePerformanceLevel level);

  // Applies the tier after all updates of the current frame.
  static void ModifySettings();
  static DevicePerformanceLevel GetDevicePerformanceLevel();

  void LateUpdate() override;

 private:
  static void Apply(DevicePerformanceLevel tier);
  static void CaptureOrigin();

  static int sOriginWidth;
  static int sOriginHeight;
  static DevicePerformanceLevel sLastPerformanceLevel;
  static const bool kResetRegistered;
};
