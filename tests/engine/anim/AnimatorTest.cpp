/*
 * Drives an Animator through small state graphs written as JSON and checks which state plays,
 * which methods its events call and where its curves put objects. Several tests get their animator
 * from MakeAnimator, change something (a state, a parameter, the speed), let frames pass and read
 * the state info back. A frame lasts 1/64 s, so 16 frames are 0.25 s and the clip times used here
 * fall on whole frames, which lets times be compared directly. Play and CrossFade show in the
 * state info at once, while a parameter is given a frame to take its transition.
 */
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

// Receives the clips' events and notes when they came.
class Striker final : public Behaviour {
 public:
  // Game time at each call, not the clip's time: at speed 2 the entries lie 0.25 s apart though
  // the clip is 0.5 s long.
  std::vector<float> strikes;
  std::vector<std::string> shouts;
  void OnFireEvents() { strikes.push_back(Time::time()); }
  void Shout(const std::string& text) { shouts.push_back(text); }
};
// The clips name their functions as strings, so a method must be registered here under the same
// name for an event to reach it. The class name serves the templates below, which ask for a
// "Striker".
ENGINE_REGISTER_CLASS(Striker, Behaviour) {
  c.Method("OnFireEvents", &Striker::OnFireEvents);
  c.Method("Shout", &Striker::Shout);
}

// Event times are seconds into the clip, while exitTime counts in clip lengths, so 1 is the end.
// The transitions out of idle each test a different parameter type. Only the one to attack has a
// duration, so the others switch at once. The events of attack stand out of time order, and the
// Hit layer starts with weight 0.
constexpr const char* kController = R"({
  "parameters": [
    {"name": "Speed", "type": "float"},
    {"name": "RandomValue", "type": "int"},
    {"name": "IsAttacking", "type": "bool"},
    {"name": "start", "type": "trigger"}
  ],
  "layers": [
    {"name": "Base", "defaultState": "spawn", "states": [
      {"name": "spawn", "length": 0.5, "transitions": [{"to": "idle", "exitTime": 1}]},
      {"name": "idle", "length": 1, "loop": true, "transitions": [
        {"to": "attack", "duration": 0.25, "conditions": [{"parameter": "IsAttacking", "mode": "if"}]},
        {"to": "run", "conditions": [{"parameter": "Speed", "mode": "greater", "threshold": 0.5}]},
        {"to": "open", "conditions": [{"parameter": "start", "mode": "if"}]},
        {"to": "dance", "conditions": [{"parameter": "RandomValue", "mode": "equals", "threshold": 7}]}
      ]},
      {"name": "attack", "length": 0.5, "loop": true,
       "events": [{"time": 0.25, "function": "OnFireEvents"}, {"time": 0, "function": "Shout", "text": "go"}]},
      {"name": "run", "length": 1, "loop": true},
      {"name": "open", "length": 1},
      {"name": "dance", "length": 2}
    ]},
    {"name": "Hit", "weight": 0, "states": [{"name": "none", "length": 1}, {"name": "hit", "length": 0.5}]}
  ]
})";

class AnimatorTest : public testsupport::EngineTest {
 protected:
  // Set in the constructor because the test framework calls SetUp after it, and the choice of
  // folder has to stand by then.
  AnimatorTest() { useScratchResources_ = true; }

  // Puts the controller in the scratch folder before a test body runs. Loading leaves out the
  // extension: "Anim/hero" finds hero.controller.
  void EngineStarted() override { WriteResource("Anim/hero.controller", kController); }

  // The Striker sits on the animator's own object, where the clip events find it. Each call makes
  // a new hero and points striker_ at the new one.
  Animator* MakeAnimator() {
    GameObject* hero = GameObject::Create("hero");
    striker_ = hero->AddComponent<Striker>();
    Animator* animator = hero->AddComponent<Animator>();
    animator->SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Anim/hero"));
    return animator;
  }

  // Looks at the current state only. During a cross-fade that is still the state being left, and
  // the one coming in must be read from GetNextAnimatorStateInfo.
  static bool Plays(const Animator* a, const char* state, int layer = 0) {
    return a->GetCurrentAnimatorStateInfo(layer).IsName(state);
  }

  // Not owned: it belongs to the hero last made by MakeAnimator and stays null in tests that build
  // their objects another way.
  Striker* striker_ = nullptr;
};

TEST_F(AnimatorTest, EventsCallTheirMethodsAtTheirClipTimesInEveryLoop) {
  Animator* animator = MakeAnimator();
  animator->Play("attack");
  Frames(16);  // 0.25 s: the strike frame of the first loop
  ASSERT_EQ(striker_->strikes.size(), 1u);
  EXPECT_FLOAT_EQ(striker_->strikes[0], 0.25f);
  EXPECT_EQ(striker_->shouts, std::vector<std::string>{"go"});  // the event at the clip's start, with its text
  // Game time runs from 0.25 s to 0.75 s: the clip wraps at 0.5 s, which shouts again, and reaches
  // its strike time once more at 0.75 s.
  Frames(32);  // two more loops
  EXPECT_EQ(striker_->strikes, (std::vector<float>{0.25f, 0.75f}));
  EXPECT_EQ(striker_->shouts.size(), 2u);  // at 0 and 0.5

  // The clip stands at 0.25 s, just past a strike. The next one is 0.5 s of clip away, which takes
  // 0.25 s at this speed, so the strikes come at 1.0 s and 1.25 s.
  animator->speed = 2;  // twice as fast: a strike every quarter second
  striker_->strikes.clear();
  Frames(32);
  EXPECT_EQ(striker_->strikes, (std::vector<float>{1.0f, 1.25f}));

  animator->fireEvents = false;  // the clips play on, calling nothing
  Frames(32);
  EXPECT_EQ(striker_->strikes.size(), 2u);
  // normalizedTime keeps the loops already played in its whole part instead of wrapping to 0, so a
  // value past 2 shows that the clip went on without its events.
  EXPECT_GT(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.0f);
}

TEST_F(AnimatorTest, ACrossFadeRunsBothStatesUntilItsDurationHasPassed) {
  Animator* animator = MakeAnimator();
  animator->Play("idle");
  Frames(16);  // idle at 0.25
  // The duration is in seconds, and no condition has to hold: RandomValue is still unset, though
  // the graph's own transition to dance asks for 7.
  animator->CrossFade("dance", 0.5f);
  EXPECT_TRUE(animator->IsInTransition(0));
  Frames(16);
  EXPECT_TRUE(animator->IsInTransition(0));
  // The state being left stays the current one, and keeps advancing, until the fade is over: idle
  // goes from 0.25 to 0.5 here.
  EXPECT_TRUE(Plays(animator, "idle"));
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.5f);
  const AnimatorStateInfo next = animator->GetNextAnimatorStateInfo(0);
  EXPECT_TRUE(next.IsName("dance"));
  EXPECT_FLOAT_EQ(next.normalizedTime, 0.125f);  // 0.25 s of a 2 s clip
  Frames(16);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_TRUE(Plays(animator, "dance"));
  // Dance keeps the time it gathered while fading in: 0.5 s of its 2 s clip. It does not start
  // again when it becomes the current state.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  // A name hash of 0 stands for no state.
  EXPECT_EQ(animator->GetNextAnimatorStateInfo(0).shortNameHash, 0);

  // A state that does not loop counts on past its end.
  Frames(128);
  // Another 2 s is one more clip length, so 0.25 becomes 1.25.
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.25f);
}

// No Play call here: the layer enters its defaultState by itself. Spawn lasts 0.5 s, which is 32
// frames, so after 31 it stands at 0.96875 and has not reached its exit time of 1. The transition
// has no duration, so idle is current as soon as frame 32 is done.
TEST_F(AnimatorTest, TheDefaultStateLeavesAtItsExitTime) {
  Animator* animator = MakeAnimator();
  EXPECT_TRUE(Plays(animator, "spawn"));
  Frames(31);
  EXPECT_TRUE(Plays(animator, "spawn"));
  Frames(1);
  EXPECT_TRUE(Plays(animator, "idle"));
}

TEST_F(AnimatorTest, ParametersTakeTheirTransitions) {
  struct Case {
    const char* what;
    void (*set)(Animator*);
    const char* expected;
  };
  // Each case starts in idle, and an expected "idle" means that no transition was taken. The mode
  // "greater" is strict, so 0.5 against the threshold 0.5 stays put. Setting a parameter of
  // another type or one the controller lacks changes nothing.
  const Case cases[] = {
      {"bool", [](Animator* a) { a->SetBool("IsAttacking", true); }, "attack"},
      {"float above the threshold", [](Animator* a) { a->SetFloat("Speed", 0.6f); }, "run"},
      {"float at the threshold", [](Animator* a) { a->SetFloat("Speed", 0.5f); }, "idle"},
      {"trigger", [](Animator* a) { a->SetTrigger("start"); }, "open"},
      {"trigger reset", [](Animator* a) {
         a->SetTrigger("start");
         a->ResetTrigger("start");
       }, "idle"},
      {"int", [](Animator* a) { a->SetInteger("RandomValue", 7); }, "dance"},
      {"another int", [](Animator* a) { a->SetInteger("RandomValue", 8); }, "idle"},
      {"wrong type", [](Animator* a) { a->SetFloat("IsAttacking", 1); }, "idle"},
      {"missing parameter", [](Animator* a) {
         a->SetBool("Flying", true);
         a->SetTrigger("Flying");
       }, "idle"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animator* animator = MakeAnimator();
    animator->Play("idle");
    c.set(animator);
    Frames(1);
    // The transition to attack takes 0.25 s, so after one frame attack is still the next state.
    // The others have no duration and are already current, hence the two ways of looking.
    const bool fading = animator->IsInTransition(0);
    EXPECT_TRUE(fading ? animator->GetNextAnimatorStateInfo(0).IsName(c.expected) : Plays(animator, c.expected));
    // The hero goes before the next case makes its own, so that one case's animator does not play
    // on through the others.
    DestroyImmediate(animator->gameObject());
  }
  // Wrong types and missing parameters are passed over silently, unlike an unknown state given to
  // Play, which logs a warning.
  EXPECT_EQ(log_->Count(LogLevel::Error) + log_->Count(LogLevel::Warning), 0);
}

// The second visit to idle shows it: were the trigger still set, the next frame would lead to open
// again.
TEST_F(AnimatorTest, ATriggerIsUsedUpByItsTransition) {
  Animator* animator = MakeAnimator();
  animator->Play("idle");
  animator->SetTrigger("start");
  Frames(1);
  EXPECT_TRUE(Plays(animator, "open"));
  animator->Play("idle");
  Frames(1);
  EXPECT_TRUE(Plays(animator, "idle"));
}

TEST_F(AnimatorTest, PlayKeepsARunningStateUnlessGivenATime) {
  Animator* animator = MakeAnimator();
  animator->Play("run");
  Frames(16);
  // Without a time, Play on the state already running leaves it where it is, at 16 frames of a
  // 64-frame clip. An explicit time of 0 starts it over.
  animator->Play("run");
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.25f);
  animator->Play("run", 0, 0.0f);
  EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0);

  // Layers play on their own and carry their weights.
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0);
  // Weights are held to the range 0 to 1, so 3 reads back as 1.
  animator->SetLayerWeight(1, 3);
  EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 1);
  animator->Play("hit");  // found on the layer that has it
  EXPECT_TRUE(Plays(animator, "hit", 1));
  EXPECT_TRUE(Plays(animator, "run", 0));

  // Unknown states and layers change nothing and fail nothing.
  animator->Play("fly");
  animator->SetLayerWeight(5, 1);
  // Reading a layer the controller lacks gives an empty info, with hash 0.
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(5).shortNameHash, 0);
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "no state 'fly'"));
}

// The controller field holds a resource path without its extension, and the template alone sets
// the animator up: no call to SetRuntimeAnimatorController is needed.
TEST_F(AnimatorTest, ATemplateNamesItsAnimatorsController) {
  WriteResource("Entities/hero.json", R"({"components": [
      {"type": "Striker"}, {"type": "Animator", "fields": {"controller": "Anim/hero", "speed": 0.5}}]})");
  GameObject* hero = Instantiate("Entities/hero");
  ASSERT_TRUE(hero);
  auto* animator = hero->GetComponent<Animator>();
  ASSERT_TRUE(animator->runtimeAnimatorController());
  animator->Play("attack");
  Frames(32);  // half speed: the strike at 0.25 s of the clip comes after 0.5 s
  EXPECT_EQ(hero->GetComponent<Striker>()->strikes, std::vector<float>{0.5f});
}

// A step goes through every loop it passes for its events: a template's
// speed past its range plays at the most, so a frame still ends.
TEST_F(AnimatorTest, ATemplatesSpeedPastItsRangePlaysAtTheMost) {
  WriteResource("Entities/hero.json", R"({"components": [
      {"type": "Striker"}, {"type": "Animator", "fields": {"controller": "Anim/hero", "speed": 1e30}}]})");
  GameObject* hero = Instantiate("Entities/hero");
  ASSERT_TRUE(hero);
  auto* animator = hero->GetComponent<Animator>();
  // The template's 1e30 is cut to 10 as the field is read. A value assigned from code is not,
  // which the second half of the test relies on.
  EXPECT_EQ(animator->speed, 10);
  animator->Play("attack");
  Frames(32);  // five seconds of the clip: ten loops of half a second
  EXPECT_EQ(hero->GetComponent<Striker>()->strikes.size(), 10u);

  // Set from code past any template's, a step fires its last loops' events only.
  animator->speed = 1e6f;  // some 30,000 loops a frame
  Frames(1);
  // Leaves out the ten strikes of the first half, so that just this one frame is counted.
  const size_t strikes = hero->GetComponent<Striker>()->strikes.size() - 10;
  EXPECT_GE(strikes, static_cast<size_t>(Animator::kMostLoopsPerStep));
  // One strike more than the limit is allowed, so the test does not depend on how a loop cut by
  // the step's start or end is counted.
  EXPECT_LE(strikes, static_cast<size_t>(Animator::kMostLoopsPerStep) + 1);
}

// With no controller there are no states or parameters to look up, and the calls return without a
// warning, even for names that could not be found.
TEST_F(AnimatorTest, AnAnimatorWithoutAControllerIgnoresEverything) {
  Animator* animator = GameObject::Create("prop")->AddComponent<Animator>();
  animator->Play("idle");
  animator->CrossFade("idle", 0.2f);
  animator->SetBool("IsAttacking", true);
  Frames(2);
  EXPECT_FALSE(animator->IsInTransition(0));
  EXPECT_EQ(log_->Count(LogLevel::Warning) + log_->Count(LogLevel::Error), 0);
}

TEST_F(AnimatorTest, CurvesSetTheirPropertiesToTheClipsTimeInEveryLoop) {
  // A key is its time in seconds followed by x, y and z. A curve's path leads down from the
  // animator's object by child names; without one the curve moves that object itself. The last
  // curve names an object that does not exist and must not disturb the other two.
  WriteResource("Anim/sway.controller", R"({"layers": [{"name": "Base", "states": [
    {"name": "sway", "length": 1, "loop": true, "curves": [
      {"property": "localEulerAngles", "keys": [[0, 0, 0, 0], [0.5, 2, -4, 0], [1, 0, 0, 0]]},
      {"path": "arm/hand", "property": "localPosition", "keys": [[0.25, 1, 0, 0], [0.75, 3, 0, 0]]},
      {"path": "gone", "property": "localPosition", "keys": [[0, 1, 1, 1]]}
    ]}]}]})");
  GameObject* body = GameObject::Create("body");
  GameObject* arm = GameObject::Create("arm");
  arm->transform()->SetParent(body->transform(), false);
  GameObject* hand = GameObject::Create("hand");
  hand->transform()->SetParent(arm->transform(), false);
  body->AddComponent<Animator>()->SetRuntimeAnimatorController(Resources::Load<AnimatorController>("Anim/sway"));

  // Between keys the values run in a straight line. At frame 8 (0.125 s) the body is a quarter of
  // the way to its key at 0.5 s, so (2, -4, 0) gives (0.5, -1, 0). Frame 80 is 1.25 s, which is
  // 0.25 s into the second loop.
  const struct {
    int frames;  // of 1/64 s, in all
    Vector3 euler;
    float handX;
  } samples[] = {
      {8, {0.5f, -1, 0}, 1},     // held before the first key
      {32, {2, -4, 0}, 2},       // half way between the hand's keys
      {56, {0.5f, -1, 0}, 3},    // held after the last
      {64 + 16, {1, -2, 0}, 1},  // the next loop
  };
  int ran = 0;
  for (const auto& sample : samples) {
    // The samples count frames from the start, so only the difference to the last one is run. They
    // must therefore stand in rising order.
    Frames(sample.frames - ran);
    ran = sample.frames;
    SCOPED_TRACE(ran);
    const Vector3 euler = body->transform()->localEulerAngles();
    EXPECT_NEAR(euler.x, sample.euler.x, 1e-3f);
    // Angles may be read back as 0 to 360, so -4 can come out as 356. Values from 180 up are
    // brought back below zero before comparing.
    EXPECT_NEAR(euler.y < 180 ? euler.y : euler.y - 360, sample.euler.y, 1e-3f);
    EXPECT_NEAR(hand->transform()->localPosition().x, sample.handX, 1e-4f);
  }
  EXPECT_EQ(arm->transform()->localPosition(), Vector3(0)) << "only the named object moves";
}

TEST_F(AnimatorTest, BrokenControllersDoNotLoad) {
  struct Case {
    const char* json;
    const char* problem;
  };
  // A controller is refused whole for a single fault: each text here breaks one rule and is
  // otherwise complete. States without a length are accepted, so the cases that leave it out fail
  // for their stated problem and not for that.
  const Case cases[] = {
      {R"({"layers": []})", "has no layer"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "length": 0}]}]})", "'length' is 0, outside 0.01 to 3600"},
      // A looping clip this short would fire its events some 10^27 times a frame.
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "length": 1e-30, "loop": true,
          "events": [{"time": 0, "function": "f"}]}]}]})",
       "'length' is 1e-30, outside"},
      {R"({"layers": [{"name": "L", "weight": 2, "states": [{"name": "a"}]}]})", "'weight' is 2, outside 0 to 1"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "transitions": [{"to": "a", "exitTime": 1,
          "duration": -1}]}]}]})",
       "'duration' is -1, outside"},
      {R"({"parameters": [{"name": "p", "type": "float", "default": 1e300}], "layers": [{"name": "L",
          "states": [{"name": "a"}]}]})",
       "'default' is 1e+300, outside"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "transitions": [{"to": "b", "exitTime": 1}]}]}]})",
       "no state 'b'"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "transitions": [{"to": "a",
          "conditions": [{"parameter": "p", "mode": "if"}]}]}]}]})",
       "no parameter 'p'"},
      {R"({"parameters": [{"name": "p", "type": "float"}], "layers": [{"name": "L", "states": [{"name": "a",
          "transitions": [{"to": "a", "conditions": [{"parameter": "p", "mode": "if"}]}]}]}]})",
       "does not fit"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "transitions": [{"to": "a"}]}]}]})",
       "needs an exit time or a condition"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "length": 1,
          "events": [{"time": 2, "function": "f"}]}]}]})",
       "'time' is 2, outside 0 to 1"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a"}, {"name": "a"}]}]})", "named twice"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "length": 1,
          "curves": [{"property": "localPosition", "keys": [[0, 0, 0, 0], [1.5, 1, 1, 1]]}]}]}]})",
       "outside the clip"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a",
          "curves": [{"property": "localPosition", "keys": [[0.5, 0, 0, 0], [0.5, 1, 1, 1]]}]}]}]})",
       "key times must rise"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a",
          "curves": [{"property": "localPosition", "keys": [[0, 1e300, 0, 0]]}]}]}]})",
       "key values must be finite"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a",
          "curves": [{"property": "localPosition", "keys": [[0, 1, 1]]}]}]}]})",
       "each key must be 4 numbers"},
      {R"({"layers": [{"name": "L", "states": [{"name": "a", "curves": [{"property": "localScale", "keys": [[0, 1, 1, 1]]}]}]}]})",
       "unknown curve property"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.problem);
    // A path of its own for each case keeps an earlier load from answering for it.
    const std::string path = "Anim/broken" + std::to_string(i++);
    WriteResource(path + ".controller", c.json);
    EXPECT_FALSE(Resources::Load<AnimatorController>(path));
    // The log is not cleared between cases, so a new case needs a problem text that no earlier one
    // logs, or the older line would satisfy the check.
    EXPECT_TRUE(log_->Contains(LogLevel::Error, c.problem));
  }
}

}  // namespace
}  // namespace engine
