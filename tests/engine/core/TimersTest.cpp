/*
 * Drives delayed calls, coroutines and events through whole engine frames and checks the exact
 * frame or count at which each one runs. A recorder component owns the calls and routines, so the
 * tests can also switch off or destroy the owner and see what stops. Expected numbers rest on a
 * step of 1/64 s, which makes 0.25 s sixteen frames. Callbacks write to locals of the test by
 * reference, so those locals must outlive the frames that are run.
 */
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "support/EngineTest.h"
#include "tests/engine/core/Recorder.h"

namespace coretest {
using engine::GameObject;
using engine::Time;

class Timers : public testsupport::EngineTest {
 protected:
  Recorder* MakeOwner() { return GameObject::Create("owner")->AddComponent<Recorder>(nullptr); }
};

TEST_F(Timers, InvokeFiresAfterItsDelayCountedFromTheFrameItWasMadeIn) {
  Recorder* owner = MakeOwner();
  Frames(1);
  int64_t firedAt = -1;
  owner->Invoke("go", 0.25f, [&] { firedAt = Time::frameCount(); });
  EXPECT_TRUE(owner->IsInvoking("go"));
  Frames(20);
  EXPECT_EQ(firedAt, 1 + 16);  // 0.25 s at 1/64 s per frame
  EXPECT_FALSE(owner->IsInvoking("go"));
}

// Both calls are made in the update of frame 2, and the run ends with that frame, so a count of 2
// means the timer pass comes after the updates. It also means that a second call of the same name
// does not replace the first.
TEST_F(Timers, ZeroDelayFiresInTheSameFramesTimerPassAndSecondInvokeAddsAnother) {
  Recorder* owner = MakeOwner();
  int count = 0;
  owner->onUpdate = [&] {
    if (Time::frameCount() == 2) {
      owner->Invoke("x", 0, [&] { ++count; });
      owner->Invoke("x", 0, [&] { ++count; });
    }
  };
  Frames(2);
  EXPECT_EQ(count, 2);
}

TEST_F(Timers, RepeatingCallsCancelByNameAndDieWithTheirComponent) {
  Recorder* owner = MakeOwner();
  int ticks = 0, other = 0;
  owner->InvokeRepeating("tick", 0.25f, 0.25f, [&] { ++ticks; });
  owner->Invoke("other", 10, [&] { ++other; });
  // Ticks fall at 0.25, 0.5, 0.75 and 1 s, the last one inside this run, which gives 4.
  Seconds(1);
  EXPECT_EQ(ticks, 4);
  owner->CancelInvoke("tick");
  Seconds(1);
  EXPECT_EQ(ticks, 4);
  EXPECT_TRUE(owner->IsInvoking("other"));
  owner->InvokeRepeating("tick", 0, 0.5f, [&] { ++ticks; });
  engine::Destroy(owner);
  // About 2 s have passed since "other" was made with a delay of 10 s. Twelve more would take it
  // past its due time, so its zero count shows that it died with the owner.
  Seconds(12);
  // The destroy is carried out at the end of the frame, after its first call.
  EXPECT_EQ(ticks, 5);
  EXPECT_EQ(other, 0);
}

TEST_F(Timers, CallsFireOnInactiveOwnersAndWaitOutAPause) {
  Recorder* owner = MakeOwner();
  owner->gameObject()->SetActive(false);
  bool fired = false;
  owner->Invoke("x", 0.5f, [&] { fired = true; });
  // The call waits on scaled time, so two seconds of frames at scale 0 bring it no closer. It
  // still needs its full half second afterwards.
  Time::SetTimeScale(0);
  Seconds(2);
  EXPECT_FALSE(fired);
  Time::SetTimeScale(1);
  Seconds(0.5f);
  EXPECT_TRUE(fired);
}

engine::Routine Sequence(std::vector<std::string>& out) {
  out.push_back("begin@" + std::to_string(Time::frameCount()));
  co_await engine::NextFrame();
  out.push_back("next@" + std::to_string(Time::frameCount()));
  co_await engine::WaitForSecondsRealtime(0.25f);
  out.push_back("real@" + std::to_string(Time::frameCount()));
  co_await engine::WaitForSeconds(0.25f);
  out.push_back("scaled@" + std::to_string(Time::frameCount()));
}

// Starting in frame 1, the routine resumes in frame 2, then after 16 frames of real time in frame
// 18, then after 16 frames of scaled time in frame 34. The real-time wait is passed with the time
// scale at 0, which tells the two clocks apart.
TEST_F(Timers, RoutinesRunToTheirFirstWaitAtOnceAndResumeInLaterFrames) {
  Recorder* owner = MakeOwner();
  std::vector<std::string> out;
  Frames(1);
  owner->StartCoroutine(Sequence(out));
  EXPECT_EQ(out, (std::vector<std::string>{"begin@1"}));
  Frames(1);
  EXPECT_EQ(out.back(), "next@2");
  Time::SetTimeScale(0);  // real time goes on
  Seconds(0.25f);
  EXPECT_EQ(out.back(), "real@18");
  Time::SetTimeScale(1);
  Seconds(0.25f);
  EXPECT_EQ(out.back(), "scaled@34");
}

// Counts one step at the start, before the first wait, and one more in each frame that resumes it.
engine::Routine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_await engine::NextFrame();
  }
}

engine::Routine Throws() {
  co_await engine::NextFrame();
  throw std::runtime_error("routine failed");
}

TEST_F(Timers, RoutinesStopWithTheirOwnerAndLogWhatTheyThrow) {
  Recorder* owner = MakeOwner();
  int steps = 0;
  owner->StartCoroutine(Forever(steps));
  owner->StartCoroutine(Throws());
  Frames(3);
  // One step at the start and three resumed frames make 4, so the other routine's exception did
  // not disturb this one.
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "routine failed"));
  owner->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_EQ(steps, 4);

  Recorder* second = MakeOwner();
  second->StartCoroutine(Forever(steps));
  // The owner dies before any frame resumes the new routine, so just its starting step is added: 4
  // becomes 5.
  engine::DestroyImmediate(second->gameObject());
  Frames(2);
  EXPECT_EQ(steps, 5);
}

engine::Routine DestroysItsOwner(Recorder* owner, bool& after) {
  co_await engine::NextFrame();
  engine::DestroyImmediate(owner->gameObject());
  after = true;  // the routine's frame must survive its owner's destroy
}

TEST_F(Timers, ARoutineMayDestroyItsOwnObject) {
  Recorder* owner = MakeOwner();
  bool after = false;
  owner->StartCoroutine(DestroysItsOwner(owner, after));
  Frames(2);
  EXPECT_TRUE(after);
  EXPECT_EQ(engine::GameObject::Find("owner"), nullptr);
}

// The first handler removes b and adds a second handler under a's key while the event is being
// raised, yet b still hears 1 and the new handler does not. Removing a's key then takes away both
// handlers added under it, so nothing hears 2.
TEST(Events, RaiseInOrderAndChangesDuringARaiseApplyToTheNext) {
  engine::Event<int> event;
  std::vector<std::string> calls;
  int a = 0, b = 0;
  event.Add(&a, [&](int v) {
    calls.push_back("a" + std::to_string(v));
    event.Remove(&b);
    event.Add(&a, [&](int w) { calls.push_back("a2-" + std::to_string(w)); });
  });
  event.Add(&b, [&](int v) { calls.push_back("b" + std::to_string(v)); });
  event.Raise(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
  calls.clear();
  event.Remove(&a);
  event.Raise(2);
  EXPECT_TRUE(calls.empty());
}

// "Try again next tick": a call that schedules itself with no delay runs once
// a frame, while a zero-delay call made in Update still fires that frame.
TEST_F(Timers, CallsAddedDuringTheTimerPassWaitForTheNextFrame) {
  Recorder* owner = MakeOwner();
  std::vector<int64_t> ranAt;
  std::function<void()> retry = [&] {
    ranAt.push_back(Time::frameCount());
    if (ranAt.size() < 3) owner->Invoke("retry", 0, retry);
  };
  owner->onUpdate = [&] {
    if (Time::frameCount() == 2) owner->Invoke("retry", 0, retry);
  };
  // The update in frame 2 makes the first call, and the two retries land in frames 3 and 4. Frame
  // 5 is run to show that nothing follows once three runs are recorded.
  Frames(5);
  EXPECT_EQ(ranAt, (std::vector<int64_t>{2, 3, 4}));
}

// A wait condition that throws ends its routine, logged with the owner's
// name; other routines and the rest of the frame go on.
TEST_F(Timers, AThrowingWaitConditionEndsOnlyItsRoutine) {
  Recorder* owner = MakeOwner();
  int steps = 0;
  bool after = false;
  // The flag is passed as a parameter, not captured: the lambda object is gone after this
  // statement, and a resumed coroutine would read its captures through a dangling pointer.
  owner->StartCoroutine([](bool& after) -> engine::Routine {
    co_await engine::WaitUntil([]() -> bool { throw std::runtime_error("condition failed"); });
    after = true;
  }(after));
  owner->StartCoroutine(Forever(steps));
  EXPECT_NO_THROW(Frames(3));
  EXPECT_FALSE(after);
  EXPECT_EQ(steps, 4);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "condition failed"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "'owner'"));
}

}  // namespace coretest
