/*
 * Checks when tweens start, update, finish and stop, with the engine stepped at 64 frames a
 * second. Tests create tweens on local floats or on transforms, run a counted number of frames,
 * and compare values, callback counts and frame numbers. Control over running tweens goes through
 * the static Tweens calls, by id, by target or for all of them, or through the handle itself. The
 * last tests put exceptions and kills inside callbacks while the engine is updating its tweens.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class TweenTiming : public TweenFixture {
 protected:
  // Sets no ease, so callers that need a value halfway through either ask for Linear or reckon
  // with the default curve.
  TweenPtr FloatTween(float& value, float end, float duration) {
    return Tweens::To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration);
  }
};

TEST_F(TweenTiming, EndsInTheSameFrameAsADelayedCallOfTheSameLength) {
  Probe* probe = GameObject::Create("probe")->AddComponent<Probe>();
  Frames(5);  // start away from a zero clock
  struct Case {
    float delay, duration;
  };
  // Delays where "elapsed - delay >= duration" would end a frame late.
  for (const Case c : {Case{0, 0.3f}, Case{0, 0.25f}, Case{0, 1.0f / 3}, Case{0, 0.1f}, Case{0.3f, 0.2f},
                       Case{0.15f, 0.1f}, Case{0.2f, 0.05f}}) {
    SCOPED_TRACE(testing::Message() << c.delay << " + " << c.duration);
    // -0.4 to 7.7: a + (b - a) * 1 would land one step short of 7.7.
    float value = -0.4f, valueBeforeEnd = 0;
    int64_t invoked = -1, completed = -1;
    // The call gets delay and duration as one float sum, so the tween has to reach its end by the
    // same rounding to finish in the same frame.
    probe->Invoke("same", c.delay + c.duration, [&] { invoked = frame(); });
    FloatTween(value, 7.7f, c.duration)->SetDelay(c.delay)->OnComplete([&] { completed = frame(); });
    FramesUntil([&] {
      // The predicate runs before each step, so this ends up holding the value from the frame
      // before completion. It must still be short of the end.
      if (completed < 0) valueBeforeEnd = value;
      return completed >= 0 && invoked >= 0;
    });
    EXPECT_EQ(completed, invoked);
    EXPECT_EQ(value, 7.7f);  // exactly
    EXPECT_LT(valueBeforeEnd, 7.7f);
  }
}

TEST_F(TweenTiming, CountsFromTheFrameItWasMadeInIncludingItsDelay) {
  float value = 0;
  int64_t started = -1, completed = -1;
  Frames(3);
  const int64_t made = frame();
  FloatTween(value, 1, 0.25f)->SetDelay(0.125f)->OnStart([&] { started = frame(); })->OnComplete([&] {
    completed = frame();
  });
  FramesUntil([&] { return completed >= 0; });
  EXPECT_EQ(started - made, 8);     // 0.125 s
  EXPECT_EQ(completed - made, 24);  // 0.125 + 0.25 s
}

TEST_F(TweenTiming, ZeroDurationCompletesAtItsFirstUpdate) {
  float value = 0;
  bool done = false;
  // OnComplete is attached after the tween exists, so even a zero duration has to wait for the
  // next step; finishing on creation would miss the callback.
  FloatTween(value, 5, 0)->OnComplete([&] { done = true; });
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 5.0f);
}

TEST_F(TweenTiming, UpdatesInCreationOrderAndTweensMadeDuringThePassWaitForTheNext) {
  std::vector<int> order;
  float a = 0, b = 0, late = 0;
  bool lateDone = false;
  int64_t firstDone = -1, lateFrame = -1;
  // Made from inside the update pass, `late` must not run in that pass although its duration is
  // zero; it completes one frame later.
  FloatTween(a, 1, 0)->OnUpdate([&] { order.push_back(1); })->OnComplete([&] {
    firstDone = frame();
    FloatTween(late, 1, 0)->OnComplete([&] {
      lateDone = true;
      lateFrame = frame();
    });
  });
  FloatTween(b, 1, 0)->OnUpdate([&] { order.push_back(2); });
  Frames(1);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_FALSE(lateDone);
  Frames(1);
  EXPECT_TRUE(lateDone);
  EXPECT_EQ(lateFrame, firstDone + 1);
}

TEST_F(TweenTiming, TheDefaultEaseIsOutQuad) {
  float value = 0;
  FloatTween(value, 1, 0.5f);
  // 16 frames are half of 0.5 s, and OutQuad there gives 1 - 0.5^2 = 0.75.
  Frames(16);
  EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTiming, UnscaledAndRealTimeTweensRunWhileTimeIsStopped) {
  float scaled = 0, unscaled = 0, realtime = 0;
  FloatTween(scaled, 1, 0.25f);
  FloatTween(unscaled, 1, 0.25f)->SetTimeBase(TimeBase::Unscaled)->SetEase(Ease::Linear);
  FloatTween(realtime, 1, 0.25f)->SetTimeBase(TimeBase::Realtime);
  // A time scale of 0 freezes only the tween on the default time base; the other two finish their
  // 16 frames as usual.
  Time::SetTimeScale(0);
  Frames(8);
  EXPECT_EQ(scaled, 0.0f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  Frames(8);
  EXPECT_EQ(unscaled, 1.0f);
  EXPECT_EQ(realtime, 1.0f);
  EXPECT_EQ(scaled, 0.0f);
}

TEST_F(TweenTiming, PauseStopsTheClockAndPlayGoesOnFromThere) {
  float value = 0;
  bool done = false;
  FloatTween(value, 1, 0.5f)->SetId("bar")->SetEase(Ease::Linear)->OnComplete([&] { done = true; });
  Frames(16);
  // The call returns how many tweens it reached.
  EXPECT_EQ(Tweens::Pause("bar"), 1);
  const float paused = value;
  Frames(64);
  EXPECT_EQ(value, paused);
  EXPECT_EQ(Tweens::Play("bar"), 1);
  // Half of the 32 frames had run before the pause, so exactly 16 remain. Stopping at 15 first
  // shows that paused time was not counted.
  Frames(15);
  EXPECT_FALSE(done);
  Frames(1);
  EXPECT_TRUE(done);
  EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTiming, KillStopsWhereItIsOrCompletesOnRequest) {
  struct Case {
    bool complete;
    float expected;
    int completions;
  };
  // Both kills come halfway. A plain one leaves x at 0.5 with no completion, a completing one
  // moves it to 1 and completes once; OnKill fires once either way.
  for (const Case c : {Case{false, 0.5f, 0}, Case{true, 1.0f, 1}}) {
    SCOPED_TRACE(c.complete);
    GameObject* object = GameObject::Create("mover");
    int completions = 0, kills = 0;
    TransformTweens::MoveX(object->transform(), 1, 0.5f)
        ->SetEase(Ease::Linear)
        ->OnComplete([&] { ++completions; })
        ->OnKill([&] { ++kills; });
    Frames(16);
    EXPECT_EQ(Tweens::Kill(object->transform(), c.complete), 1);
    // Runs well past the original end, so a tween that was still alive would move the object on.
    Frames(40);
    EXPECT_FLOAT_EQ(object->transform()->position().x, c.expected);
    EXPECT_EQ(completions, c.completions);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(Tweens::IsTweening(object->transform()));
  }
}

TEST_F(TweenTiming, KillByIdReachesOnlyThatId) {
  float a = 0, b = 0;
  // The number 7 and the string "7" are separate ids, and a second SetId replaces the first. Of
  // these three tweens only the first answers to 7.
  FloatTween(a, 1, 1)->SetId(7);
  FloatTween(b, 1, 1)->SetId("7");
  FloatTween(b, 1, 1)->SetId(7)->SetId(8);
  EXPECT_EQ(Tweens::Kill(7), 1);
  EXPECT_FALSE(Tweens::IsTweening(7));
  EXPECT_TRUE(Tweens::IsTweening("7"));
  EXPECT_EQ(Tweens::Kill(8), 1);
}

TEST_F(TweenTiming, KillReachesATargetsTweensInCreationOrderAsTheyStoodAtTheCall) {
  GameObject* a = GameObject::Create("a");
  GameObject* b = GameObject::Create("b");
  float v = 0;
  std::vector<std::string> killed;
  auto tween = [&](const char* name) { return FloatTween(v, 1, 1)->OnKill([&killed, name] { killed.push_back(name); }); };
  TweenPtr first = tween("first");
  // Setting OnKill again replaces the recording callback from the helper. The nested Kill(b) runs
  // in the middle of Kill(a), so b's tweens are recorded before "third".
  tween("second")->SetTarget(a)->OnKill([&] {
    killed.push_back("second");
    tween("late")->SetTarget(a);  // made during the kill: not reached by it
    Tweens::Kill(b);
  });
  first->SetTarget(a);  // set after a later tween was made: still comes first
  // The second SetTarget takes it away from a, so it falls to the nested Kill(b).
  tween("moved")->SetTarget(a)->SetTarget(b);
  tween("on b")->SetTarget(b);
  tween("third")->SetTarget(a);

  // Counts first, second and third; the two ended by the nested call are not included, and "late"
  // survives to be the one KillAll finds.
  EXPECT_EQ(Tweens::Kill(a), 3);
  EXPECT_EQ(killed, (std::vector<std::string>{"first", "second", "moved", "on b", "third"}));
  EXPECT_TRUE(Tweens::IsTweening(a));
  EXPECT_FALSE(Tweens::IsTweening(b));
  EXPECT_EQ(Tweens::KillAll(), 1);
  // Ended and let go: nothing of it is left to reach.
  FloatTween(v, 1, 0)->SetTarget(b);
  Frames(2);
  EXPECT_EQ(Tweens::Kill(b), 0);
}

// A screen settles once every tween that ends on its parts has ended: on an
// object below it, on a component of one, after a delay; not an endless
// loop, a paused tween, one elsewhere or one with no target.
TEST_F(TweenTiming, AnObjectSettlesWhenNoEndingTweenRunsOnItOrBelowIt) {
  GameObject* screen = GameObject::Create("screen");
  GameObject* panel = GameObject::Create("panel");
  panel->transform()->SetParent(screen->transform(), false);
  GameObject* button = GameObject::Create("button");
  button->transform()->SetParent(panel->transform(), false);
  GameObject* elsewhere = GameObject::Create("elsewhere");
  auto* probe = button->AddComponent<Probe>();
  float v = 0;
  // None of these four may hold the screen up, each for its own reason: another target, no target,
  // no end, or paused.
  FloatTween(v, 1, 10)->SetTarget(elsewhere);
  FloatTween(v, 1, 10);
  FloatTween(v, 1, 0.5f)->SetTarget(panel)->SetLoops(-1);
  FloatTween(v, 1, 10)->SetTarget(screen)->Pause();
  EXPECT_FALSE(Tweens::IsSettling(screen));
  EXPECT_TRUE(Tweens::IsSettling(elsewhere));
  EXPECT_FALSE(Tweens::IsSettling(nullptr));

  TransformTweens::LocalMoveX(button->transform(), 5, 0.25f)->SetDelay(0.25f);
  EXPECT_TRUE(Tweens::IsSettling(screen)) << "waiting out its delay";
  EXPECT_TRUE(Tweens::IsSettling(button));
  EXPECT_TRUE(Tweens::IsSettling(panel));
  // Delay and move take 32 frames together; one more leaves them behind.
  Frames(33);
  EXPECT_FALSE(Tweens::IsSettling(screen));

  FloatTween(v, 1, 0.25f)->SetTarget(probe);
  EXPECT_TRUE(Tweens::IsSettling(screen)) << "a tween on a component of a part";
  Frames(17);
  EXPECT_FALSE(Tweens::IsSettling(screen));
}

TEST_F(TweenTiming, ADestroyedTargetStopsTheTweenWithoutCallingBack) {
  GameObject* object = GameObject::Create("doomed");
  int calls = 0;
  TransformTweens::Move(object->transform(), Vector3(5), 0.5f)
      ->OnUpdate([&] { ++calls; })
      ->OnComplete([&] { ++calls; })
      ->OnKill([&] { ++calls; });
  Frames(4);
  const int before = calls;
  // Destruction waits for the end of the next frame, so one more update is due. After that neither
  // OnComplete nor OnKill may run.
  Destroy(object);
  Frames(1);  // still usable until the end of this frame
  EXPECT_EQ(calls, before + 1);
  Frames(60);
  EXPECT_EQ(calls, before + 1);
  EXPECT_EQ(Tweens::KillAll(), 0);  // none left running
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);  // stopped, not failed on the missing target
}

TEST_F(TweenTiming, AThrowingCallbackIsContainedAndTheTweenGoesOn) {
  float a = 0, b = 0;
  bool aDone = false, bDone = false;
  // Throws on each update, and the tween still has to reach its end after 8 frames.
  FloatTween(a, 1, 0.125f)->OnUpdate([] { throw std::runtime_error("boom"); })->OnComplete([&] { aDone = true; });
  FloatTween(b, 1, 0.125f)->OnComplete([&] { bDone = true; });
  Frames(8);
  EXPECT_TRUE(aDone);
  EXPECT_TRUE(bDone);
  EXPECT_EQ(a, 1.0f);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "boom"));
}

TEST_F(TweenTiming, AThrowingSetterStopsOnlyItsTween) {
  float b = 0;
  // A tween that cannot write its value is ended at the first failure, which is why 16 frames log
  // a single error.
  Tweens::To<float>([] { return 0.0f; }, [](const float&) { throw std::runtime_error("bad setter"); }, 1, 0.25f);
  FloatTween(b, 1, 0.25f);
  Frames(16);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(TweenTiming, KillingInsideACallbackIsSafe) {
  float self = 0, other = 0, completing = 0;
  int selfCompletions = 0, otherUpdates = 0, completingCompletions = 0;
  TweenPtr victim;
  TweenPtr killer = FloatTween(self, 1, 0.5f);
  // The killer was made first and so updates first: the victim is gone before its own update in
  // that pass. `victim` is assigned only further down, which is fine as the lambda holds a
  // reference and no frame runs before then.
  killer->OnUpdate([&] {
    killer->Kill();
    victim->Kill();
  });
  killer->OnComplete([&] { ++selfCompletions; });
  victim = FloatTween(other, 1, 0.5f);
  victim->OnUpdate([&] { ++otherUpdates; });
  TweenPtr finisher = FloatTween(completing, 1, 0.5f);
  // Completing from inside its own update jumps the value to 1 and must report completion once,
  // not again when the update returns.
  finisher->OnUpdate([&] { finisher->Kill(true); })->OnComplete([&] { ++completingCompletions; });
  Frames(40);
  EXPECT_EQ(selfCompletions, 0);
  EXPECT_EQ(otherUpdates, 0);  // killed earlier in the same pass
  EXPECT_EQ(completingCompletions, 1);
  EXPECT_EQ(completing, 1.0f);
  EXPECT_FALSE(killer->active());
}

}  // namespace
}  // namespace engine
