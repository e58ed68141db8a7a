/*
 * Checks a state machine that changes state by request. SetNextState stores a name, and the next
 * Update leaves the active state and enters the new one, without an update callback in that tick;
 * a request for none leaves the state at once. The fixture's states log their callbacks, and
 * requestOn lets a chosen callback make a request of its own, so the scripts can compare whole
 * sequences. The other tests cover failed ticks, clearing, refused and throwing callbacks, the
 * link from a state to its machine and the typed parameters.
 */
#include "shell/LiteFSM.h"

#include <gtest/gtest.h>

#include "support/EngineTest.h"

#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Three states A, B, C that log their callbacks ("enter B from A", "update B",
// "exit A") and can be told to write a request from a given callback.
class LiteFSMFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"A", "B", "C"}) {
      // Add takes the callbacks in the order enter, update, exit. LastState is empty when no state
      // was active before, which the log shows as "none".
      fsm.Add(
          name, [this](LiteFSMState& s) { Record("enter " + s.Name + " from " + s.LastState.value_or("none")); },
          [this](LiteFSMState& s) { Record("update " + s.Name); },
          [this](LiteFSMState& s) { Record("exit " + s.Name); });
    }
  }

  // Logs the event, then makes the request tied to exactly that text, if there is one. The request
  // thus runs inside the callback, in the middle of the machine's own work.
  void Record(const std::string& event) {
    log.push_back(event);
    const auto hook = requestOn.find(event);
    if (hook != requestOn.end()) fsm.SetNextState(hook->second);
  }

  // Enters A and forgets what that logged.
  void StartInA() {
    // The first tick only enters A, and the log is cleared after it, so a test starts with A
    // active, its counters at 0 and an empty log.
    fsm.SetNextState("A");
    fsm.Update(0.0f);
    log.clear();
  }

  std::string ActiveName() const { return fsm.activeState() ? fsm.activeState()->Name : "none"; }

  LiteFSM fsm;
  std::vector<std::string> log;
  // Event text to requested state. An entry holding no value asks for none, while a missing entry
  // makes no request at all.
  std::map<std::string, std::optional<std::string>> requestOn;
};

TEST_F(LiteFSMFixture, FreshMachineTickedWithoutRequestCallsNothing) {
  fsm.Update(0.02f);
  fsm.Update(0.02f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(fsm.activeState(), nullptr);
}

TEST_F(LiteFSMFixture, EntryTickRunsNoUpdateAndLaterTicksCountTime) {
  fsm.SetNextState("A");
  EXPECT_EQ(fsm.nextState(), "A");
  EXPECT_TRUE(log.empty()) << "requests wait for the tick";
  // The 0.5 s of the entry tick are not counted: TickTime stays 0 and only the later ticks add up,
  // 0.02 + 0.03 = 0.05.
  fsm.Update(0.5f);
  const auto a = fsm.activeState();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"enter A from none"}));
  EXPECT_FALSE(a->LastState.has_value());
  EXPECT_EQ(a->TickTime, 0.0f);
  EXPECT_EQ(a->LoopTimes, 0);
  EXPECT_EQ(a->DeltaTime, 0.0f) << "the entry tick leaves DeltaTime alone";
  EXPECT_FALSE(fsm.nextState().has_value());

  fsm.Update(0.02f);
  EXPECT_FLOAT_EQ(a->TickTime, 0.02f);
  EXPECT_EQ(a->DeltaTime, 0.02f);
  EXPECT_EQ(a->LoopTimes, 1);
  fsm.Update(0.03f);
  EXPECT_FLOAT_EQ(a->TickTime, 0.05f);
  EXPECT_EQ(a->DeltaTime, 0.03f);
  EXPECT_EQ(a->LoopTimes, 2);
  // A paused game ticks with 0: time stands still, updates still count.
  fsm.Update(0.0f);
  EXPECT_FLOAT_EQ(a->TickTime, 0.05f);
  EXPECT_EQ(a->LoopTimes, 3);
}

TEST_F(LiteFSMFixture, ReentryResetsCountersButNotDeltaTime) {
  StartInA();
  // This is the only update A gets, so its DeltaTime becomes 0.25. The ticks spent in B do not
  // touch it, and neither does the tick of 0.1 that enters A again.
  fsm.Update(0.25f);
  const auto a = fsm.activeState();
  fsm.SetNextState("B");
  fsm.Update(0.1f);
  fsm.Update(0.1f);
  // The incoming state is reset before the outgoing one's exit callbacks run.
  float tickTimeSeenByExit = -1.0f;
  std::optional<std::string> lastStateSeenByExit;
  // This callback belongs to B and runs during the change back to A, so it sees what has already
  // been done to A by then.
  fsm.activeState()->OnExit.push_back([&](LiteFSMState&) {
    tickTimeSeenByExit = a->TickTime;
    lastStateSeenByExit = a->LastState;
  });
  fsm.SetNextState("A");
  fsm.Update(0.1f);
  EXPECT_EQ(tickTimeSeenByExit, 0.0f);
  EXPECT_EQ(lastStateSeenByExit, "B");
  EXPECT_EQ(a->LastState, "B");
  EXPECT_EQ(a->LoopTimes, 0);
  EXPECT_EQ(a->DeltaTime, 0.25f);
}

// A script of steps run with A active: "->X" requests X, "->none" requests
// none, "tick" ticks by 0.1, "lock"/"unlock" set StateLocked.
struct ScriptCase {
  const char* name;
  std::map<std::string, std::optional<std::string>> requestOn;
  std::vector<std::string> steps;
  std::vector<std::string> expectedLog;
  std::string expectedActive;
};
// Test names and listings show the case by its name, not its bytes.
void PrintTo(const ScriptCase& c, std::ostream* os) { *os << c.name; }

class LiteFSMScript : public LiteFSMFixture, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(LiteFSMScript, RunsCallbacksInOrder) {
  const ScriptCase& c = GetParam();
  StartInA();
  // Set only after StartInA, so the first entry into A triggers no request.
  requestOn = c.requestOn;
  for (const std::string& step : c.steps) {
    if (step == "tick") {
      fsm.Update(0.1f);
    } else if (step == "lock" || step == "unlock") {
      fsm.StateLocked = step == "lock";
    } else if (step == "->none") {
      // Tested before the general case, which would otherwise ask for a state called "none".
      fsm.SetNextState(std::nullopt);
    } else {
      // Drops the two characters of the arrow and keeps the state's name.
      fsm.SetNextState(step.substr(2));
    }
  }
  EXPECT_EQ(log, c.expectedLog);
  EXPECT_EQ(ActiveName(), c.expectedActive);
  EXPECT_FALSE(fsm.nextState().has_value());
}

// Each row gives a name, the requests made from callbacks, the steps, the expected log and the
// state left active. A request from an update or entry callback waits for the next tick, one from
// an exit callback is dropped, and none from an update or entry callback takes effect at once. In
// RequestFromEntryWaitsAndSkipsUpdate, tick 1 enters B, whose entry asks for C; tick 2 leaves B
// without ever updating it and enters C; tick 3 updates C.
const ScriptCase kScripts[] = {
    {"LaterRequestReplacesEarlier", {}, {"->B", "->C", "tick"}, {"exit A", "enter C from A"}, "C"},
    {"ActiveNameCancelsPendingRequest", {}, {"->B", "->A", "tick"}, {"update A"}, "A"},
    {"ActiveNameDoesNotReenter", {}, {"->A", "tick"}, {"update A"}, "A"},
    {"NoneExitsAtOnceOutsideTick", {}, {"->none", "tick"}, {"exit A"}, "none"},
    {"RequestAfterNoneEntersFromNone", {}, {"->none", "->B", "tick"}, {"exit A", "enter B from none"}, "B"},
    {"LockedIgnoresRequests", {}, {"lock", "->B", "->none", "tick"}, {"update A"}, "A"},
    {"UnlockedAcceptsAgain", {}, {"lock", "->B", "unlock", "->C", "tick"}, {"exit A", "enter C from A"}, "C"},
    {"RequestFromUpdateWaitsForNextTick", {{"update A", "B"}}, {"tick", "tick", "tick"},
     {"update A", "exit A", "enter B from A", "update B"}, "B"},
    {"RequestFromEntryWaitsAndSkipsUpdate", {{"enter B from A", "C"}}, {"->B", "tick", "tick", "tick"},
     {"exit A", "enter B from A", "exit B", "enter C from B", "update C"}, "C"},
    {"RequestFromExitDuringChangeIsDropped", {{"exit A", "C"}}, {"->B", "tick", "tick"},
     {"exit A", "enter B from A", "update B"}, "B"},
    {"NoneFromExitDuringChangeNeitherExitsTwiceNorStops", {{"exit A", std::nullopt}}, {"->B", "tick", "tick"},
     {"exit A", "enter B from A", "update B"}, "B"},
    {"NoneFromExitOfNoneExitsOnce", {{"exit A", std::nullopt}}, {"->none", "tick"}, {"exit A"}, "none"},
    {"RequestFromExitOfNoneIsDropped", {{"exit A", "B"}}, {"->none", "tick"}, {"exit A"}, "none"},
    {"NoneFromUpdateExitsInsideIt", {{"update A", std::nullopt}}, {"tick", "tick"}, {"update A", "exit A"}, "none"},
    {"NoneFromEntryLeavesAtOnce", {{"enter B from A", std::nullopt}}, {"->B", "tick", "tick"},
     {"exit A", "enter B from A", "exit B"}, "none"},
};

INSTANTIATE_TEST_SUITE_P(Requests, LiteFSMScript, ::testing::ValuesIn(kScripts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LiteFSMFixture, UnknownNameFailsEveryTickUntilAddedOrReplaced) {
  StartInA();
  fsm.Update(0.1f);
  const auto a = fsm.activeState();
  fsm.SetNextState("Z");
  EXPECT_EQ(fsm.nextState(), "Z");
  for (int i = 0; i < 2; ++i) {
    // The unknown name is noticed before anything runs. The active state keeps its counters, and
    // the request stays pending, so each further tick fails in the same way.
    EXPECT_THROW(fsm.Update(0.1f), std::runtime_error);
    EXPECT_EQ(fsm.activeState(), a);
    EXPECT_EQ(fsm.nextState(), "Z");
  }
  EXPECT_EQ(log, (std::vector<std::string>{"update A"})) << "nothing ran in the failed ticks";
  EXPECT_FLOAT_EQ(a->TickTime, 0.1f);
  EXPECT_EQ(a->LoopTimes, 1);

  // Adding the missing state is enough: the pending request succeeds in the next tick without
  // being made again.
  fsm.Add("Z");
  fsm.Update(0.1f);
  EXPECT_EQ(ActiveName(), "Z");
  EXPECT_EQ(fsm.activeState()->LastState, "A");

  fsm.SetNextState("Y");
  EXPECT_THROW(fsm.Update(0.1f), std::runtime_error);
  // A new request replaces the one that failed, which is the other way out.
  fsm.SetNextState("B");
  fsm.Update(0.1f);
  EXPECT_EQ(ActiveName(), "B");
}

TEST_F(LiteFSMFixture, ClearForgetsStatesWithoutExitAndKeepsPendingName) {
  StartInA();
  fsm.SetNextState("B");
  // Clear drops A without its exit callback but keeps the request for B. That name is now unknown,
  // so the tick fails until B is added again, and B is then entered from none.
  fsm.Clear();
  EXPECT_EQ(fsm.activeState(), nullptr);
  EXPECT_EQ(fsm.nextState(), "B");
  EXPECT_THROW(fsm.Update(0.1f), std::runtime_error);
  fsm.Add("B", [this](LiteFSMState& s) { Record("enter " + s.Name + " from " + s.LastState.value_or("none")); },
          nullptr, nullptr);
  fsm.Update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"enter B from none"}));
}

TEST_F(LiteFSMFixture, ClearFromInsideACallbackIsSafe) {
  StartInA();
  // This callback runs after the fixture's own, so "update A" is logged first. It then clears the
  // machine and still reads the state's name, so the state and the running callback must outlive
  // their removal until the raise is over.
  fsm.activeState()->OnUpdate.push_back([this](LiteFSMState& s) {
    fsm.Clear();
    Record("still " + s.Name);
  });
  fsm.Update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"update A", "still A"}));
  EXPECT_EQ(fsm.activeState(), nullptr);
}

TEST_F(LiteFSMFixture, DuplicateOrNullAddFailsAndKeepsFirstRegistration) {
  EXPECT_THROW(fsm.Add("A"), std::invalid_argument);
  auto spare = std::make_shared<LiteFSMState>();
  // The refused state has its Name and Performer set all the same, although the machine does not
  // use it.
  EXPECT_THROW(fsm.Add("A", spare), std::invalid_argument);
  EXPECT_EQ(spare->Name, "A");
  EXPECT_EQ(spare->Performer, &fsm);
  EXPECT_THROW(fsm.Add("N", nullptr), std::invalid_argument);

  fsm.SetNextState("A");
  fsm.Update(0.1f);
  // A single entry in the log shows that the first A, with the fixture's callbacks, is still the
  // registered one.
  EXPECT_EQ(log, (std::vector<std::string>{"enter A from none"}));
  fsm.SetNextState("N");
  EXPECT_THROW(fsm.Update(0.1f), std::runtime_error) << "a failed add registers nothing";
}

TEST_F(LiteFSMFixture, ThrowingExitStillCompletesTheChange) {
  StartInA();
  // The fixture's exit callback comes first and logs "exit A", then this one throws.
  fsm.activeState()->OnExit.push_back([](LiteFSMState&) { throw std::runtime_error("broken exit"); });
  fsm.SetNextState("B");
  // The exception reaches the caller of Update only after the change is complete: B is active, its
  // entry has run and the request is used up. The next tick is an ordinary update of B.
  EXPECT_THROW(fsm.Update(0.1f), std::runtime_error);
  EXPECT_EQ(ActiveName(), "B");
  EXPECT_FALSE(fsm.nextState().has_value());
  fsm.Update(0.1f);
  EXPECT_EQ(log, (std::vector<std::string>{"exit A", "enter B from A", "update B"}));
}

TEST(LiteFSM, AddedStateKnowsItsMachineWhileTheMachineLives) {
  // Held outside the inner block, so the state outlives its machine.
  LiteFSM::StatePtr kept;
  {
    LiteFSM fsm;
    kept = fsm.Add("Run");
    EXPECT_EQ(kept->Name, "Run");
    EXPECT_EQ(kept->Performer, &fsm);
  }
  // The machine clears this pointer when it is destroyed. Otherwise a state that is still held
  // would point to a machine that no longer exists.
  EXPECT_EQ(kept->Performer, nullptr);

  // A state refused as a duplicate is let go of too.
  auto refused = std::make_shared<LiteFSMState>();
  {
    LiteFSM fsm;
    fsm.Add("Run");
    EXPECT_THROW(fsm.Add("Run", refused), std::invalid_argument);
    EXPECT_EQ(refused->Performer, &fsm);
  }
  EXPECT_EQ(refused->Performer, nullptr);
}

// The first raise counts 1 and adds a callback worth 100, which does not run yet. The second raise
// counts 1 + 1 + 100 = 102 and adds another one that waits for a third.
TEST(LiteFSMState, CallbackAddedWhileRaisingRunsFromTheNextRaise) {
  LiteFSMState state;
  int runs = 0;
  state.OnUpdate.push_back([&](LiteFSMState& s) {
    ++runs;
    s.OnUpdate.push_back([&](LiteFSMState&) { runs += 100; });
  });
  state.OnNotifyUpdate();
  EXPECT_EQ(runs, 1);
  state.OnNotifyUpdate();
  EXPECT_EQ(runs, 102);
}

// Needs a running engine because one of the parameters is a game object.
class LiteFSMParams : public testsupport::EngineTest {};

TEST_F(LiteFSMParams, ParametersGiveTheStoredValueOrTheDefault) {
  LiteFSM fsm;
  EXPECT_EQ(fsm.GetFloatParam("speed", 5.0f), 5.0f);
  // A setter returns the value it stored, so it can be used inside an expression.
  EXPECT_EQ(fsm.SetFloatParam("speed", 2.0f), 2.0f);
  EXPECT_EQ(fsm.GetFloatParam("speed", 5.0f), 2.0f);
  EXPECT_EQ(fsm.SetFloatParam("speed", 3.0f), 3.0f);
  EXPECT_EQ(fsm.GetFloatParam("speed", 5.0f), 3.0f);

  EXPECT_EQ(fsm.GetVec3Param("dir"), glm::vec3(0.0f));
  // The read before this one gave the zero default without storing it, or this one could not give
  // its own default.
  EXPECT_EQ(fsm.GetVec3Param("dir", glm::vec3(1, 2, 3)), glm::vec3(1, 2, 3));
  fsm.SetVec3Param("dir", glm::vec3(4, 5, 6));
  EXPECT_EQ(fsm.GetVec3Param("dir"), glm::vec3(4, 5, 6));

  EXPECT_EQ(fsm.GetGameObjParam("target"), nullptr);
  engine::GameObject* target = engine::GameObject::Create("target");
  EXPECT_EQ(fsm.SetGameObjParam("target", target), target);
  EXPECT_EQ(fsm.GetGameObjParam("target"), target);
  engine::DestroyImmediate(target);  // a destroyed object reads as none
  EXPECT_EQ(fsm.GetGameObjParam("target"), nullptr);

  // Each type has its own bag: the same name in another type is absent.
  fsm.SetIntParam("n", -3);
  EXPECT_EQ(fsm.GetIntParam("n", 0), -3);
  EXPECT_EQ(fsm.GetLongParam("n", 9), 9);
  // 2^40 does not fit in 32 bits, so this also shows that long parameters keep their full width.
  EXPECT_EQ(fsm.SetLongParam("big", INT64_C(1) << 40), INT64_C(1) << 40);
  EXPECT_EQ(fsm.GetLongParam("big", 0), INT64_C(1) << 40);
  EXPECT_TRUE(fsm.GetBoolParam("flag", true));
  fsm.SetBoolParam("flag", false);
  EXPECT_FALSE(fsm.GetBoolParam("flag", true));
  EXPECT_EQ(fsm.GetStringParam("label", "x"), "x");
  EXPECT_EQ(fsm.SetStringParam("label", "idle"), "idle");
  EXPECT_EQ(fsm.GetStringParam("label", "x"), "idle");
}

}  // namespace
