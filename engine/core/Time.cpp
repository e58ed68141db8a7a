#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
Clocks& C() { return Engine::Current().clocks(); }
}  // namespace

float Time::deltaTime() { return C().inFixedStep ? C().fixedDeltaTime : C().deltaTime; }
float Time::time() { return C().inFixedStep ? C().fixedTime : C().time; }
float Time::unscaledDeltaTime() { return C().unscaledDeltaTime; }
float Time::unscaledTime() { return C().unscaledTime; }
float Time::realtimeSinceStartup() { return C().realtimeSinceStartup; }
float Time::fixedDeltaTime() { return C().fixedDeltaTime; }
float Time::timeScale() { return C().timeScale; }
void Time::SetTimeScale(float scale) { C().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return C().frameCount; }

float Time::Now(TimeBase base) {
  switch (base) {
    case TimeBase::Scaled: return C().time;
    case TimeBase::Unscaled: return C().unscaledTime;
    case TimeBase::Realtime: return C().realtimeSinceStartup;
  }
  return C().time;
}

float Time::Delta(TimeBase base) {
  switch (base) {
    case TimeBase::Scaled: return C().deltaTime;
    case TimeBase::Unscaled: return C().unscaledDeltaTime;
    case TimeBase::Realtime: return C().unscaledDeltaTime;
  }
  return C().deltaTime;
}

}  // namespace engine
