/*
 * Drives looping tweens in 1/64 s frames and checks the value partway through a leg and at the
 * end. Each tween reads and writes a local float through a getter and a setter, so the frame
 * counts alone decide what the float shows.
 */
#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class TweenLoops : public TweenFixture {};

// A linear 0 -> 1 tween of 0.25 s legs (16 frames each).
TEST_F(TweenLoops, EachLoopKindPassesThroughAndEndsOnItsValues) {
  struct Case {
    LoopType type;
    int loops;
    float atOneAndAHalfLegs;
    float end;
  };
  const Case cases[] = {
      {LoopType::Restart, 3, 0.5f, 1.0f},
      {LoopType::Yoyo, 2, 0.5f, 0.0f},
      {LoopType::Yoyo, 3, 0.5f, 1.0f},
      {LoopType::Incremental, 3, 1.5f, 3.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
    float value = 0, atQuarter = -1;
    int steps = 0;
    bool done = false;
    // The lambdas refer to this iteration's locals, so the tween has to finish before the next
    // case starts; FramesUntil below sees to that.
    Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1, 0.25f)
        ->SetEase(Ease::Linear)
        ->SetLoops(c.loops, c.type)
        ->OnStepComplete([&] { ++steps; })
        ->OnComplete([&] { done = true; });
    Frames(20);
    atQuarter = value;  // 1.25 legs
    Frames(4);
    EXPECT_FLOAT_EQ(value, c.atOneAndAHalfLegs);
    FramesUntil([&] { return done; });
    EXPECT_EQ(value, c.end);
    EXPECT_EQ(steps, c.loops);
    if (c.type == LoopType::Yoyo) {
      EXPECT_FLOAT_EQ(atQuarter, 0.75f);  // on the way back
    }
  }
}

TEST_F(TweenLoops, EndlessLoopsRunUntilKilledAndCompleteOnTheCurrentLeg) {
  float value = 0;
  TweenPtr t = Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 1, 0.25f);
  t->SetEase(Ease::Linear)->SetLoops(-1, LoopType::Incremental);
  // Ten whole legs add 10 and the 8 extra frames are half a leg: 10.5.
  Frames(16 * 10 + 8);
  EXPECT_TRUE(t->active());
  EXPECT_FLOAT_EQ(value, 10.5f);
  // An endless tween has no last leg, so completing it goes to the end of the eleventh, at 11.
  t->Kill(true);
  EXPECT_EQ(value, 11.0f);
  EXPECT_TRUE(t->completed());
}

TEST_F(TweenLoops, RelativeTweensEndAtTheStartPlusTheOffset) {
  float value = 2;
  // The end is 3 above the start, and each incremental leg adds that again: 2, 5, 8.
  Tweens::To<float>([&] { return value; }, [&](const float& v) { value = v; }, 3, 0.25f)
      ->SetRelative()
      ->SetLoops(2, LoopType::Incremental);
  Frames(32);
  EXPECT_EQ(value, 8.0f);
}

}  // namespace
}  // namespace engine
