/*
 * Counts Update calls until at least half a second has passed, then writes the average rate and
 * starts again.
 */
#include "panels/FrameRateCounter.h"

#include <cmath>
#include <string>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace {
constexpr float kPeriod = 0.5f;
}

void FrameRateCounter::Update() {
  ++mFrames;
  // Unscaled, so the count goes on while the game is paused.
  mElapsed += engine::Time::unscaledDeltaTime();
  if (mElapsed < kPeriod) return;
  // Divides by the time really elapsed, not by kPeriod: 31 frames in 0.51 s show 61.
  if (auto* text = GetComponent<engine::Text>())
    text->SetText("FPS " + std::to_string(std::lround(static_cast<float>(mFrames) / mElapsed)));
  mFrames = 0;
  mElapsed = 0;
}

ENGINE_REGISTER_CLASS(FrameRateCounter, engine::Behaviour) {}
