/*
 * Answers time queries from the clocks of the current engine, looked up again on every call, so
 * nothing is cached here. During a fixed step, deltaTime and time switch to the fixed clocks,
 * while Now and Delta ignore that flag and read the frame's values. The two setters bound a value
 * before storing it.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
Clocks& C() { return Engine::Current().clocks(); }
}  // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::time() { return static_cast<float>(C().inFixedStep ? C().fixedTime : C().time); }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::unscaledTime() { return static_cast<float>(C().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(C().realtimeSinceStartup); }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
float Time::maximumDeltaTime() { return C().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  // With a fixed step of 0.02, a request for 0.01 stores 0.02.
  C().maximumDeltaTime = seconds > C().fixedDeltaTime ? seconds : C().fixedDeltaTime;
}
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return C().frameCount; }

float Time::Now(TimeBase base) {
  switch (base) {
    case TimeBase::Scaled: return static_cast<float>(C().time);
    case TimeBase::Unscaled: return static_cast<float>(C().unscaledTime);
    case TimeBase::Realtime: return static_cast<float>(C().realtimeSinceStartup);
  }
  return static_cast<float>(C().time);
}

float Time::Delta(TimeBase base) {
  switch (base) {
    case TimeBase::Scaled: return C().deltaTime;
    case TimeBase::Unscaled: return C().unscaledDeltaTime;
    // Clocks holds no separate real-time delta, so this base shares the unscaled one.
    case TimeBase::Realtime: return C().unscaledDeltaTime;
  }
  return C().deltaTime;
}

}  // namespace engine
