#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace coretest {
using engine::Time;

struct FixedCounter : engine::Behaviour {
  int steps = 0;
  void FixedUpdate() override { ++steps; }
};

class Clock : public testsupport::EngineTest {
 protected:
  FixedCounter* counter_ = nullptr;
  void SetUp() override {
    EngineTest::SetUp();
    counter_ = engine::GameObject::Create("counter")->AddComponent<FixedCounter>();
    Frames(1);  // started
    counter_->steps = 0;
  }
};

// A long frame is clamped to the maximum delta time, so fixed time and game
// time keep agreeing however long the frames are.
TEST_F(Clock, LongFramesAreClampedAndFixedStepsKeepUpWithGameTime) {
  struct Case {
    float dt;
    float maximum;
    float expectedDelta;
  };
  for (const Case& c : {Case{0.5f, 1.0f / 3, 1.0f / 3}, Case{0.5f, 1.0f, 0.5f}, Case{2.0f, 1.0f, 1.0f}}) {
    Time::SetMaximumDeltaTime(c.maximum);
    const float before = Time::time();
    const double unscaledBefore = engine().clocks().unscaledTime;
    for (int i = 0; i < 10; ++i) engine().Step(c.dt);
    EXPECT_FLOAT_EQ(Time::deltaTime(), c.expectedDelta) << c.dt;
    EXPECT_NEAR(Time::time() - before, 10 * c.expectedDelta, 1e-3) << c.dt;
    EXPECT_NEAR(engine().clocks().unscaledTime - unscaledBefore, 10 * c.dt, 1e-3) << c.dt;
    EXPECT_NEAR(engine().clocks().fixedTime, engine().clocks().time, Time::fixedDeltaTime()) << c.dt;
  }
  const double gameTime = engine().clocks().time - kDt;  // the set-up frame ran no fixed step
  EXPECT_NEAR(counter_->steps, gameTime / Time::fixedDeltaTime(), 1.0);
  Time::SetMaximumDeltaTime(0);
  EXPECT_EQ(Time::maximumDeltaTime(), Time::fixedDeltaTime());
}

// At 240 frames a second a float total stops advancing at 131072 s.
TEST_F(Clock, ALongRunsTimeKeepsAdvancing) {
  engine().clocks().time = engine().clocks().unscaledTime = engine().clocks().fixedTime = 131072;
  for (int i = 0; i < 240; ++i) engine().Step(1.0f / 240);
  EXPECT_NEAR(Time::time(), 131073.0f, 0.02f);
  EXPECT_NEAR(Time::unscaledTime(), 131073.0f, 0.02f);
  EXPECT_NEAR(Time::realtimeSinceStartup() - kDt, 1.0f, 1e-3f);
}

}  // namespace coretest
