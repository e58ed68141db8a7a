/*
 * Builds sequences out of small float and transform tweens, steps the engine, and checks which
 * child shows which value at which time. Times turn into frames at 64 a second, and callbacks
 * leave marks with their frame number so that order and timing are compared together. Later tests
 * cover looping, nesting, lost targets, early completion, refused changes and the release of
 * tweens at engine shutdown.
 */
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "support/EngineLayers.h"

namespace engine {
namespace {

class Sequences : public TweenFixture {
 protected:
  // Keeps a reference to `value`, so the float must live as long as the tween is being stepped.
  TweenPtr Linear(float& value, float end, float duration) {
    return Tweens::To<float>([&value] { return value; }, [&value](const float& v) { value = v; }, end, duration)
        ->SetEase(Ease::Linear);
  }
  // Records `name` with the frame it happened in, counted from `made_`.
  Tween::Callback Mark(const std::string& name) {
    // The subtraction happens when the callback runs, not here, so `made_` must be set before the
    // first frame that can fire it.
    return [this, name] { marks_.push_back(name + "@" + std::to_string(frame() - made_)); };
  }
  int64_t made_ = 0;
  std::vector<std::string> marks_;
};

TEST_F(Sequences, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  float a = 0, b = 0, c = 0, d = 0;
  Frames(3);
  made_ = frame();
  // On the timeline a runs 0 to 0.25 s, b 0.25 to 0.75, c starts with b and ends at 0.5, and the
  // interval reaches 1.0, where the callback sits. Insert takes an absolute time, so d runs 0.125
  // to 0.25 and leaves the total length alone.
  Tweens::NewSequence()
      ->Append(Linear(a, 1, 0.25f)->OnComplete(Mark("a")))
      ->Append(Linear(b, 1, 0.5f)->OnComplete(Mark("b")))
      ->Join(Linear(c, 1, 0.25f)->OnComplete(Mark("c")))
      ->AppendInterval(0.25f)
      ->AppendCallback(Mark("callback"))
      ->Insert(0.125f, Linear(d, 1, 0.125f)->OnComplete(Mark("d")))
      ->OnComplete(Mark("sequence"));
  Frames(8);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
  // At 0.125 s d is only just starting, so it still shows 0.
  EXPECT_EQ(d, 0.0f);
  Frames(24);  // 0.5 s
  EXPECT_FLOAT_EQ(b, 0.5f);
  EXPECT_EQ(c, 1.0f);
  Frames(40);
  // a and d both end on frame 16, and a, earlier in the sequence, reports first; likewise the
  // callback at the very end comes before the sequence's own completion.
  EXPECT_EQ(marks_, (std::vector<std::string>{"a@16", "d@16", "c@32", "b@48", "callback@64", "sequence@64"}));
}

TEST_F(Sequences, BackAndForthLoopsPlayChildrenBackwardsAndRefireCallbacks) {
  float a = 0, b = 0;
  int passes = 0;
  auto seq = Tweens::NewSequence()
                 ->Append(Linear(a, 1, 0.5f))
                 ->Append(Linear(b, 1, 0.5f))
                 ->InsertCallback(0.5f, [&] { ++passes; });
  seq->SetLoops(2, LoopType::Yoyo);
  // One leg lasts 1 s, so 1.25 s reads the timeline at 0.75 s, halfway through b.
  Frames(80);  // 1.25 s: a quarter of the way back
  EXPECT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(b, 0.5f);
  Frames(32);  // 1.75 s: the second child is back at its start
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
  Frames(16);
  EXPECT_FALSE(seq->active());
  EXPECT_EQ(a, 0.0f);
  // The callback at 0.5 s is crossed once on the way out and once on the way back.
  EXPECT_EQ(passes, 2);
}

TEST_F(Sequences, GoingBackwardsTheEarlierChildWinsAValueTwoChildrenShare) {
  // 0 -> 1 then 1 -> 2 on one value, 0.3 s each, so the way back crosses
  // the join between two frames.
  float a = 0;
  Tweens::NewSequence()->Append(Linear(a, 1, 0.3f))->Append(Linear(a, 2, 0.3f))->SetLoops(2, LoopType::Yoyo);
  Frames(57);  // sequence time 0.309375, in the second child
  EXPECT_NEAR(a, 1.03125f, 1e-4f);
  Frames(1);  // 0.29375: the second child shows its start, then the first its value
  // The first child must write last here: if the second did, its start value 1 would hide the
  // expected 0.979.
  EXPECT_NEAR(a, 0.29375f / 0.3f, 1e-4f);
}

TEST_F(Sequences, RestartLoopsRewindEveryChild) {
  float a = 0, b = 0;
  auto seq = Tweens::NewSequence()->Append(Linear(a, 1, 0.5f))->Append(Linear(b, 1, 0.5f));
  // With no loop type given the sequence restarts: at 1.25 s a is halfway again and b is back at
  // 0, where a yoyo would show 1 and 0.5.
  seq->SetLoops(2);
  Frames(80);  // 1.25 s: a quarter into the second leg
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 0.0f);
  Frames(48);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 1.0f);
}

TEST_F(Sequences, NestedSequencesRunOnTheirParentsTimeline) {
  float a = 0, b = 0, c = 0;
  Frames(1);
  made_ = frame();
  // The inner sequence takes 32 frames of its parent's time, so c, 16 frames long, ends on frame
  // 48.
  auto inner = Tweens::NewSequence()->Append(Linear(a, 1, 0.25f))->Append(Linear(b, 1, 0.25f));
  inner->OnComplete(Mark("inner"));
  Tweens::NewSequence()->Append(inner)->Append(Linear(c, 1, 0.25f)->OnComplete(Mark("c")));
  Frames(60);
  EXPECT_EQ(marks_, (std::vector<std::string>{"inner@32", "c@48"}));
  EXPECT_EQ(b, 1.0f);
}

TEST_F(Sequences, AChildWhoseTargetIsDestroyedIsSkippedAndTheRestGoesOn) {
  GameObject* doomed = GameObject::Create("doomed");
  GameObject* kept = GameObject::Create("kept");
  int doomedCalls = 0;
  bool done = false;
  Tweens::NewSequence()
      ->Append(TransformTweens::MoveX(doomed->transform(), 1, 0.25f)->OnComplete([&] { ++doomedCalls; }))
      ->Join(TransformTweens::MoveX(kept->transform(), 1, 0.5f))
      ->OnComplete([&] { done = true; });
  Frames(4);
  // Destroyed in mid-move. The joined child still needs its full 0.5 s, and the sequence must
  // complete without the lost child's callback.
  Destroy(doomed);
  Frames(40);
  EXPECT_TRUE(done);
  EXPECT_EQ(doomedCalls, 0);
  EXPECT_EQ(kept->transform()->position().x, 1.0f);
}

TEST_F(Sequences, KillWithCompleteRunsTheWholeTimelineToItsEnd) {
  float a = 0, b = 0;
  int callbacks = 0, completions = 0;
  auto seq = Tweens::NewSequence()
                 ->Append(Linear(a, 1, 0.5f))
                 ->AppendCallback([&] { ++callbacks; })
                 ->Append(Linear(b, 2, 0.5f));
  seq->OnComplete([&] { ++completions; });
  Frames(8);
  // Killed at 0.125 s, before the callback at 0.5 s and before b starts, so completing has to pass
  // through both. The frames afterwards show that nothing fires twice.
  seq->Kill(true);
  Frames(80);
  EXPECT_EQ(a, 1.0f);
  EXPECT_EQ(b, 2.0f);
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(completions, 1);
}

TEST_F(Sequences, RefusesChangesOnceStartedAndTweensThatAlreadyRan) {
  float a = 0, b = 0;
  TweenPtr running = Linear(a, 1, 1);
  auto seq = Tweens::NewSequence()->AppendInterval(1);
  // This frame starts both the sequence and the loose tween, which is what makes the two appends
  // below invalid. Each logs one error and changes nothing.
  Frames(1);
  seq->Append(Linear(b, 1, 1));
  Tweens::NewSequence()->Append(running);
  EXPECT_EQ(log_.Count(LogLevel::Error), 2);
  EXPECT_TRUE(running->active());
  EXPECT_FALSE(running->nested());
  EXPECT_FLOAT_EQ(seq->duration(), 1.0f);
}

TEST(TweenLifetime, TweensWhoseCallbacksHoldThemAreFreedWhenTheEngineEnds) {
  std::weak_ptr<Tween> single, sequence, child;
  {
    Engine engine;
    testsupport::InstallEngineLayers(engine);
    float value = 0;
    auto setter = [&value](const float& v) { value = v; };
    TweenPtr t = Tweens::To<float>([&value] { return value; }, setter, 1, 10);
    // The tween owns a callback that owns the tween, a cycle that reference counting alone does
    // not break. The engine's teardown has to drop the callbacks; the weak pointers outside the
    // block tell whether it did.
    t->OnComplete([t] { t->Kill(); });
    TweenPtr inner = Tweens::To<float>([&value] { return value; }, setter, 1, 10);
    inner->OnUpdate([inner] {});
    auto seq = Tweens::NewSequence()->Append(inner);
    seq->AppendCallback([seq] {});
    single = t;
    sequence = seq;
    child = inner;
    // One frame out of 10 s, so the tweens are still running when the engine goes.
    engine.Step(1.0f / 64);
  }
  EXPECT_TRUE(single.expired());
  EXPECT_TRUE(sequence.expired());
  EXPECT_TRUE(child.expired());
}

}  // namespace
}  // namespace engine
