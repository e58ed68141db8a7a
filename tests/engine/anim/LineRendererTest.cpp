/*
 * Checks that a line stores points by index, starts new ones at the origin and takes a negative
 * count as zero.
 */
#include "engine/anim/LineRenderer.h"
#include "engine/core/GameObject.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

using LineRendererTest = testsupport::EngineTest;

TEST_F(LineRendererTest, KeepsItsPointsAndRefusesOnesItLacks) {
  auto* line = GameObject::Create("sightline")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(1, {0, 0, 30});
  EXPECT_EQ(line->GetPosition(0), Vector3(0, 0, 0));
  EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 30));
  // Indices 2 and -1 both miss a line of two points: each logs one error, and the line does not
  // grow.
  line->SetPosition(2, {1, 1, 1});
  EXPECT_EQ(line->GetPosition(-1), Vector3(0, 0, 0));
  EXPECT_EQ(line->positionCount(), 2);
  EXPECT_EQ(log_->Count(LogLevel::Error), 2);
  line->SetPositionCount(-3);
  EXPECT_EQ(line->positionCount(), 0);
}

}  // namespace
}  // namespace engine
