/*
 * Points objects at goals with the aim and look-at solvers and measures the angle left over. A
 * test places the goal, sets the weight where it matters and runs frames, since the solvers turn
 * their transforms during a frame.
 */
#include "engine/anim/AimIK.h"
#include "engine/anim/LookAtIK.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using IKSolverTest = testsupport::EngineTest;

// The axis is local to the transform. Rounding can push the dot product just past 1, where acos
// gives NaN, hence the clamp. The goal must not lie on the transform's position, which leaves no
// direction to normalize.
float AngleToGoal(const Transform* t, const Vector3& axis, const Vector3& goal) {
  const Vector3 pointing = glm::normalize(t->TransformDirection(axis));
  const Vector3 wanted = glm::normalize(goal - t->position());
  return glm::degrees(std::acos(std::clamp(glm::dot(pointing, wanted), -1.0f, 1.0f)));
}

TEST_F(IKSolverTest, TheAimSolverTurnsItsTransformByItsWeight) {
  GameObject* gun = GameObject::Create("gun");
  auto* aim = gun->AddComponent<AimIK>();
  GameObject* goal = GameObject::Create("goal");
  goal->transform()->SetPosition({10, 0, 10});  // 45 degrees to the right
  aim->target = goal->transform();

  aim->weight = 0.5f;
  // A solver that started from its own last result would creep on: 22.5, 33.75, 39.375 degrees.
  Frames(3);  // half way, and it stays there
  EXPECT_NEAR(gun->transform()->eulerAngles().y, 22.5f, 1e-3f);
  aim->weight = 1;
  Frames(1);
  EXPECT_NEAR(gun->transform()->eulerAngles().y, 45, 1e-3f);
  aim->weight = 0;
  Frames(1);
  EXPECT_NEAR(AngleBetween(gun->transform()->rotation(), IdentityRotation()), 0, 1e-3f);

  // A rotation set by code becomes the one the solver starts from.
  gun->transform()->SetEulerAngles({0, -90, 0});
  // From -90 to 45 is a turn of 135 degrees. Half of it ends at -22.5, read back as 337.5.
  aim->weight = 0.5f;
  Frames(2);
  EXPECT_NEAR(gun->transform()->eulerAngles().y, 360 - 22.5f, 1e-2f);
}

TEST_F(IKSolverTest, TheAimedPointMayLieOffThePivot) {
  GameObject* gun = GameObject::Create("gun");
  GameObject* muzzle = GameObject::Create("muzzle");
  muzzle->transform()->SetParent(gun->transform());
  muzzle->transform()->SetLocalPosition({0.5f, 0, 1});
  auto* aim = gun->AddComponent<AimIK>();
  aim->aimTransform = muzzle->transform();
  aim->targetPosition = {-3, 4, 8};
  Frames(1);
  // Turning the gun also moves the muzzle, so the angle is measured from the muzzle's final place.
  EXPECT_LT(AngleToGoal(muzzle->transform(), kForward, aim->targetPosition), 0.05f);
}

TEST_F(IKSolverTest, TheLookAtSolverTurnsTheForward) {
  auto* look = GameObject::Create("head")->AddComponent<LookAtIK>();
  look->targetPosition = {0, 5, 5};
  Frames(1);
  EXPECT_LT(AngleToGoal(look->transform(), kForward, look->targetPosition), 0.05f);
}

}  // namespace
}  // namespace engine
