#pragma once
// The frame clocks. Scaled time drives level play; unscaled time drives UI
// that must move while the game is paused; real time follows the engine's
// real-time source. Read as 32-bit float seconds; the running totals are
// kept in double, so a long run's time never stops advancing.
#include <cstdint>

namespace engine {

struct Clocks {
  float deltaTime = 0;
  double time = 0;
  float unscaledDeltaTime = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  // The longest scaled frame: a longer one is clamped, so fixed steps always
  // keep up with game time.
  float maximumDeltaTime = 1.0f / 3;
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
  static float maximumDeltaTime();
  // Clamped to at least one fixed step.
  static void SetMaximumDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  static int64_t frameCount();
  // The clock value of the given base.
  static float Now(TimeBase base);
  static float Delta(TimeBase base);
};

}  // namespace engine
