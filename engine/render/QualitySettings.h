#pragma once
// The current engine's quality level (0 lowest .. 2 highest, the highest
// at start). Plain data: the renderer is headless, level code reads it.
#include "engine/core/Engine.h"

namespace engine {

class QualitySettings final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Quality;
  static constexpr int kLevels = 3;

  static int GetQualityLevel();
  // Clamped to the levels there are.
  static void SetQualityLevel(int level);

 private:
  int level_ = kLevels - 1;
};

}  // namespace engine
