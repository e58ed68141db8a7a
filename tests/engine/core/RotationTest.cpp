/*
 * Checks the engine's quaternion helpers by applying each result to a vector or measuring the
 * angle left to a known rotation, mostly within a tolerance. Exact equality is kept for results
 * that should hand back an input or the identity.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Math.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

void ExpectNear(const Vector3& actual, const Vector3& expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(RotationTest, FromToRotationTurnsOneDirectionOntoTheOther) {
  // Opposite directions have a zero cross product, so they give no turning axis by themselves; the
  // NaN check guards that case. The last pair has lengths 3 and 5, since only direction counts.
  const struct {
    Vector3 from, to;
  } cases[] = {{{0, 1, 0}, {1, 1, 0}}, {{0, 1, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, -2, 0}}, {{1, 0, 0}, {-1, 0, 0}},
               {{0, 0, 3}, {0, 5, 0}}};
  for (const auto& c : cases) {
    const Quaternion q = engine::FromToRotation(c.from, c.to);
    ExpectNear(q * glm::normalize(c.from), glm::normalize(c.to));
    EXPECT_FALSE(std::isnan(q.w));
  }
  EXPECT_EQ(engine::FromToRotation({0, 1, 0}, {0, 0, 0}), engine::IdentityRotation());
}

TEST(RotationTest, RotateTowardsStepsByAtMostTheLimitAndLookRotationOrKeepsAZeroDirection) {
  const Quaternion from = engine::IdentityRotation();
  const Quaternion to = engine::EulerToQuaternion({0, 90, 0});
  // The turn is 90 degrees: a limit of 30 stops there, while 120 lands on the target without
  // overshooting.
  EXPECT_NEAR(engine::AngleBetween(engine::RotateTowards(from, to, 30), from), 30, 1e-3f);
  EXPECT_NEAR(engine::AngleBetween(engine::RotateTowards(from, to, 120), to), 0, 1e-3f);
  EXPECT_EQ(engine::RotateTowards(from, to, 0), from);

  const Quaternion current = engine::EulerToQuaternion({0, 45, 0});
  EXPECT_EQ(engine::LookRotationOr({0, 0, 0}, engine::kUp, current), current);
  ExpectNear(engine::LookRotationOr({1, 0, 0}, engine::kUp, current) * engine::kForward, {1, 0, 0});

  EXPECT_NEAR(engine::AngleBetween(engine::LerpRotation(from, to, 0.5f), engine::EulerToQuaternion({0, 45, 0})), 0,
              1e-2f);
  // A factor of 3 is held at the target.
  EXPECT_NEAR(engine::AngleBetween(engine::LerpRotation(from, to, 3), to), 0, 1e-3f);
}

}  // namespace
