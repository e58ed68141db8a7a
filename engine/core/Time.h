#pragma once
// The frame clocks. Scaled time drives level play; unscaled time drives UI
// that must move while the game is paused; real time follows the engine's
// real-time source. All 32-bit float seconds.
#include <cstdint>

namespace engine {

struct Clocks {
  float deltaTime = 0;
  float time = 0;
  float unscaledDeltaTime = 0;
  float unscaledTime = 0;
  float realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float fixedTime = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

enum class TimeBase { Scaled, Unscaled, Realtime };

// Static reading of the current engine's clocks.
class Time {
 public:
  // Inside FixedUpdate this is the fixed step, as physics code expects.
  static float deltaTime();
  static float time();
  static float unscaledDeltaTime();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  // The clock value of the given base.
  static float Now(TimeBase base);
  static float Delta(TimeBase base);
};

}  // namespace engine
