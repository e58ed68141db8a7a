/*
 * Checks ApplyEase alone, with no engine being stepped. The first test holds each curve to its
 * exact ends, in and beyond the 0 to 1 range; the second compares chosen points inside the curves
 * with worked values, within 1e-5.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

namespace engine {

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExactly) {
  // Walks the enum by integer value, so only eases declared from Linear to InOutElastic are
  // covered.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
    SCOPED_TRACE(e);
    EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 0), 0.0f);
    EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 1), 1.0f);
    // Outside the range reads as the nearest end.
    EXPECT_EQ(ApplyEase(static_cast<Ease>(e), -0.5f), 0.0f);
    EXPECT_EQ(ApplyEase(static_cast<Ease>(e), 1.5f), 1.0f);
  }
}

TEST(Ease, KnownValuesInBetween) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InOutQuad at 0.25 is 2 * 0.25^2 = 0.125 and at 0.75 it is 1 - 2 * 0.25^2 = 0.875. InBack dips
  // below 0 and OutBack passes 1, so results inside the range must not be clamped.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},         {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},   {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},
      {Ease::InQuart, 0.5f, 0.0625f},     {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InSine, 0.5f, 0.29289322f},  {Ease::OutSine, 0.5f, 0.70710678f},
      {Ease::InOutSine, 0.25f, 0.14644661f}, {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},    {Ease::InCirc, 0.5f, 0.13397460f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.6f, 1.0993517f},
      {Ease::OutBounce, 0.2f, 0.3025f},   {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InOutBounce, 0.5f, 0.5f},    {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.5f, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.ease));
    EXPECT_NEAR(ApplyEase(c.ease, c.t), c.expected, 1e-5f);
  }
}

}  // namespace engine
