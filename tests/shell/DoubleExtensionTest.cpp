/*
 * Checks how DoubleExtension::MegaString shortens numbers to text under different settings. Setup
 * changes settings that outlive the call, so the fixture resets them after each test; ExpectTexts
 * then compares a list of inputs with their texts.
 */
#include "shell/DoubleExtension.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct TextCase {
  double input;
  const char* expected;
};

class DoubleExtensionTest : public ::testing::Test {
 protected:
  void TearDown() override { DoubleExtension::Reset(); }

  static void ExpectTexts(std::initializer_list<TextCase> cases) {
    for (const TextCase& c : cases) EXPECT_EQ(DoubleExtension::MegaString(c.input), c.expected) << c.input;
  }
};

TEST_F(DoubleExtensionTest, ThousandsStepsWithCodes) {
  // Three digits make a step: 1234567 is two steps up, so it takes the second code and becomes
  // 1.23M. 2e12 is four steps up, past the three codes, and shows the step's number instead.
  DoubleExtension::Setup({"K", "M", "B"}, 3, 1, 2, 0);
  ExpectTexts({
      {1234567, "1.23M"},
      {999, "999"},
      {-1500, "-1.5K"},
      {2e12, "2 [4]"},
      {1234567890, "1.23B"},
      {999999, "999.99K"},  // truncated, not rounded
      {1000, "1K"},
      {0, "0"},
      {0.99, "0"},
      {-0.5, "0"},
  });
}

TEST_F(DoubleExtensionTest, StepsBelowTheStartStepGetSeparators) {
  DoubleExtension::Setup({"K", "M"}, 3, 2, 2, 1);
  ExpectTexts({
      {1234, "1,234"},
      {999999.99, "999,999.9"},
      {-1234.56, "-1,234.5"},
      {123.45, "123.4"},
      {1234567.891, "1.23M"},
  });
  DoubleExtension::Setup({}, 3, 100, 0, 0);
  ExpectTexts({{1e20, "100,000,000,000,000,000,000"}, {123456789, "123,456,789"}});
}

TEST_F(DoubleExtensionTest, InitialSettingsAndNonFiniteInput) {
  ExpectTexts({
      {1234, "1.2 [3]"},
      {5, "5"},
      {0.25, "0.2"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
  });
  // Digit counts below their minimum are raised to it.
  DoubleExtension::Setup({"K"}, 0, 0, -3, -3);
  // With one digit per step, 12.5 is one step up (1.25, cut to 1K) and 125 is two, past the only
  // code.
  ExpectTexts({{12.5, "1K"}, {125, "1 [2]"}, {0.5, "0"}});
}

}  // namespace
