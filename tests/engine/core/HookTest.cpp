/*
 * Checks that a hook runs its handlers, returns the last one's answer and tolerates a handler
 * removing itself during a call.
 */
#include "engine/core/Hook.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(Hook, TheLastHandlerAnswersAndChangesDuringACallApplyToTheNext) {
  Hook<std::string(int)> hook;
  EXPECT_EQ(hook.Call(1), "") << "an empty hook gives the default";
  int runs = 0;
  int owner = 0;
  hook.Add(&owner, [&](int n) {
    ++runs;
    // This call still reaches both handlers; Call(3) then reaches the second alone, so runs goes
    // from 2 to 3.
    hook.Remove(&owner);
    return std::to_string(n);
  });
  hook.Add(&runs, [&](int n) {
    ++runs;
    return std::to_string(n * 10);
  });
  EXPECT_EQ(hook.Call(2), "20");
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(hook.Call(3), "30");
  EXPECT_EQ(runs, 3);

  hook.Set([](int) { return std::string("only"); });
  EXPECT_EQ(hook.Call(4), "only");
  hook.Set(nullptr);
  EXPECT_TRUE(hook.empty());
}

}  // namespace
}  // namespace engine
