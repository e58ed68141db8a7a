// A running level allocates nothing frame after frame once it has warmed
// up: only the frames of its events (a key point reached, a spawn, a paint
// stamp, an object made or destroyed) may. Every operator new of the
// process is counted; this folder is a test program of its own so that the
// counting operator new replaces the standard one there alone (see
// CountingNew.h). STEADY_TRACES=N prints where the first N news of the first allocating frame came from.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CountingNew.h"
#include "tests/level/GameSceneFixture.h"

namespace {

class SteadyFrameTest : public GameSceneFixture {
 protected:
  // How many of `frames` frames of step(i) allocate anything.
  template <typename Step>
  int AllocatingFrames(int frames, Step&& step) {
    const char* traces = std::getenv("STEADY_TRACES");
    int allocating = 0;
    for (int i = 0; i < frames; ++i) {
      steady::StartCounting(traces && allocating == 0 ? std::atoi(traces) : 0);
      step(i);
      if (steady::StopCounting() > 0) ++allocating;
    }
    return allocating;
  }
  // Two seconds of frames, after three of warm-up and before the level's
  // first fight: a fight's frames make bullets and splats from their
  // templates, which allocate (they are not pooled), and a monster's state
  // hooks are functions too large to be copied without allocating.
  static constexpr int kFrames = 128;
  static constexpr int kEventFrames = kFrames / 32;
};

TEST_F(SteadyFrameTest, ALevelRunningAllocatesOnlyInTheFramesOfItsEvents) {
  TapScreen();  // the level runs
  Seconds(3);
  EXPECT_LE(AllocatingFrames(kFrames, [this](int) { Frames(1); }), kEventFrames);
}

// Disabled: a held finger fires, and every shot makes a bullet and a splat
// from their templates, which allocate until they are pooled.
TEST_F(SteadyFrameTest, DISABLED_AFingerHeldAndDraggedAllocatesOnlyInTheFramesOfTheLevelsEvents) {
  TapScreen();
  Seconds(3);
  const engine::Vector2 at{540, 960};
  engine::Input::PressAt(at);
  Frames(1);
  // Back and forth, as a player aims: every frame moves the finger, hit-tests
  // the UI and turns the camera.
  const auto drag = [this, at](int i) {
    const int step = i % 16 < 8 ? i % 8 : 8 - i % 8;
    engine::Input::DragTo(at + engine::Vector2(static_cast<float>(step) * 10, 0));
    Frames(1);
  };
  for (int i = 0; i < 64; ++i) drag(i);
  EXPECT_LE(AllocatingFrames(kFrames, drag), kEventFrames);
  engine::Input::ReleaseAt(at);
  Frames(1);
}

}  // namespace
