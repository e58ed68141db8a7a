#pragma once
// An engine stepped at 1/64 s (exact in float), and a behaviour to hang
// delayed calls and tween targets on.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "support/EngineLayers.h"

namespace engine {

class TweenFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 64;

  struct Probe : Behaviour {};

  TweenFixture() { Log::SetEchoToStderr(false); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine_->Step(kDt);
  }
  // Steps until done() holds (at most `limit` frames); returns the frames run.
  int FramesUntil(const std::function<bool()>& done, int limit = 1000) {
    int n = 0;
    while (!done() && n < limit) {
      engine_->Step(kDt);
      ++n;
    }
    return n;
  }
  int64_t frame() { return engine_->clocks().frameCount; }

  std::unique_ptr<Engine> engine_ = testsupport::MakeEngine();
  LogCapture log_;
};

}  // namespace engine
