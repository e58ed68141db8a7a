/*
 * Walks agents over flat floors built in memory and checks what they report at each stage. A test
 * puts a mesh in use, places an agent, gives it a destination and then runs frames by hand, since
 * both the path and the movement come from frames and not from the calls. Agent state is read
 * through hasPath, pathPending, pathStatus and remainingDistance, and the transform is compared
 * with the agent's own nextPosition. The mesh in use is shared through NavigationServer, so
 * replacing or clearing it affects agents that already exist.
 */
#include <cmath>

#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine {
namespace {

using NavMeshAgentTest = NavFixture;

// Leaves out y, because the mesh can lie slightly above the floor it was built from. {0, 5, 0} and
// {3, 0, 4} are 5 apart here.
float Flat(const Vector3& a, const Vector3& b) { return glm::distance(Vector2(a.x, a.z), Vector2(b.x, b.z)); }

TEST_F(NavMeshAgentTest, WalksItsTransformToTheDestinationAndClearsThePathOnArrival) {
  UseMesh(Floor(20));
  NavMeshAgent* agent = Agent({-6, 0, 2});
  ASSERT_TRUE(agent->isOnNavMesh());
  ASSERT_TRUE(agent->SetDestination({6, 0, 2}));
  EXPECT_TRUE(agent->hasPath());
  // SetDestination gives the agent a path at once, but the route is still pending until frames
  // run. Its distance is infinite meanwhile, so a check for a small remaining distance can't
  // mistake a new path for an arrival.
  EXPECT_TRUE(agent->pathPending());
  EXPECT_TRUE(std::isinf(agent->remainingDistance()));
  Frames(2);
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_NEAR(Flat(agent->pathEndPosition(), {6, 0, 2}), 0, 0.05f);
  const float before = agent->remainingDistance();
  // Nothing stands on the floor, so the route is one straight line and its length is the flat
  // distance.
  EXPECT_NEAR(before, Flat(agent->nextPosition(), {6, 0, 2}), 0.05f);
  // With the 2 frames above this makes 18, the count in the turn check below: 18 * 120 / 64 =
  // 33.75 degrees, whose sine is about 0.556. Change either count and that formula must change
  // too.
  Frames(16);
  EXPECT_LT(agent->remainingDistance(), before);
  EXPECT_GT(agent->velocity().x, 0);
  EXPECT_GT(agent->transform()->position().x, -6);
  // 18 frames at 120 degrees a second.
  EXPECT_NEAR(agent->transform()->forward().x, std::sin(glm::radians(18 * 120.0f / 64)), 1e-3f);
  // At 120 / 64 = 1.875 degrees a frame a quarter turn takes 48 frames; 66 have now run, so the
  // turn is over.
  Frames(48);
  EXPECT_NEAR(agent->transform()->forward().x, 1, 0.01f) << "facing where it walks";

  WalkUntilArrived(agent, 10);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_EQ(agent->remainingDistance(), 0);
  // The status outlives the path: after arrival there is no path, but the result of the last one
  // can still be read.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathComplete);
  EXPECT_LT(Flat(agent->transform()->position(), {6, 0, 2}), 0.15f);
  EXPECT_EQ(agent->transform()->position(), agent->nextPosition());
}

TEST_F(NavMeshAgentTest, GoesAroundAnObstacleCarvedAfterTheMeshWasBuilt) {
  UseMesh(Floor(20));
  NavMeshAgent* agent = Agent({-6, 0, 0});
  Frames(1);
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetPosition({0, 0.5f, 0});
  auto* obstacle = wall->AddComponent<NavMeshObstacle>();
  // Centred on the origin, the wall covers x from -1 to 1 and z from -4 to 4. The carve is wider
  // by the agent's radius of 0.5, reaching 1.5 and 4.5; the limits of 1.4 and 4.4 below leave 0.1
  // of slack.
  obstacle->size = {2, 1, 8};
  obstacle->carving = true;
  // Without this the obstacle would have to stand still for a while first, and the single frame
  // below would not carve it.
  obstacle->carveOnlyStationary = false;
  Frames(1);
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas)) << "carved out";

  ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
  float widest = 0;
  // The frame limit ends the loop for an agent that gets stuck, and the hasPath check after it
  // then fails.
  for (int frame = 0; frame < 20 * 64 && agent->hasPath(); ++frame) {
    Frames(1);
    const Vector3 p = agent->transform()->position();
    EXPECT_FALSE(std::abs(p.x) < 1.4f && std::abs(p.z) < 4.4f) << "inside the wall at " << p.x << "," << p.z;
    widest = std::max(widest, std::abs(p.z));
  }
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(Flat(agent->transform()->position(), {6, 0, 0}), 0.15f);
  EXPECT_GT(widest, 4.4f) << "it walked round the end of the wall";

  // Without the wall the floor is whole again.
  obstacle->SetEnabled(false);
  Frames(1);
  EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.2f, NavMesh::AllAreas));
}

TEST_F(NavMeshAgentTest, WithoutWalkableGeometryAgentsReportNoPath) {
  UseMesh(NavMeshGeometry{});
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "no walkable geometry"));
  NavMeshAgent* agent = Agent({0, 0, 0});
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  // Asked twice on purpose: the second refusal must not log again, or the count below would be 3.
  EXPECT_FALSE(agent->SetDestination({5, 0, 0}));
  EXPECT_EQ(log_->Count(LogLevel::Error), 2) << "the build's error, then one for the agent";
  Frames(30);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_FALSE(agent->pathPending());
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_EQ(agent->remainingDistance(), 0);
  EXPECT_EQ(agent->transform()->position(), Vector3(0));
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 10, NavMesh::AllAreas));
}

TEST_F(NavMeshAgentTest, ADestinationOnAnotherIslandGivesAPartialPathToTheNearestPoint) {
  // The islands cover x from -8 to -2 and from 2 to 8. The mesh stops a radius of 0.5 inside each
  // edge, so the closest the agent can get is x = -2.5.
  NavMeshGeometry islands = Floor(6, {-5, 0, 0});
  islands.Append(Square(6), glm::translate(Matrix4(1), Vector3(5, 0, 0)));
  UseMesh(islands);
  NavMeshAgent* agent = Agent({-6, 0, 0});
  ASSERT_TRUE(agent->SetDestination({5, 0, 0}));
  Frames(2);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  WalkUntilArrived(agent, 10);
  EXPECT_FALSE(agent->hasPath());
  // Still partial after the walk, so a caller can tell this arrival from one at the real
  // destination.
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathPartial);
  EXPECT_NEAR(agent->transform()->position().x, -2.5f, 0.3f) << "the near island's edge, a radius in";
}

TEST_F(NavMeshAgentTest, StopHoldsTheAgentWithItsPathAndResumeWalksOn) {
  UseMesh(Floor(20));
  NavMeshAgent* agent = Agent({-6, 0, 0});
  agent->SetDestination({6, 0, 0});
  Seconds(0.5f);
  agent->Stop();
  Seconds(1);  // time to brake
  // Taken after the braking second, so the next second measures drift alone.
  const Vector3 held = agent->transform()->position();
  Seconds(1);
  EXPECT_TRUE(agent->isStopped());
  EXPECT_TRUE(agent->hasPath());
  EXPECT_LT(glm::distance(agent->transform()->position(), held), 0.01f);
  agent->Resume();
  WalkUntilArrived(agent, 10);
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(Flat(agent->transform()->position(), {6, 0, 0}), 0.15f);
}

TEST_F(NavMeshAgentTest, WarpAndMovesByCodeTakeTheAgentAlong) {
  UseMesh(Floor(20));
  NavMeshAgent* agent = Agent({-6, 0, 0});
  agent->SetDestination({6, 0, 0});
  Frames(4);
  ASSERT_TRUE(agent->Warp({0, 0, 5}));
  EXPECT_FALSE(agent->hasPath()) << "a warp drops the path";
  EXPECT_LT(Flat(agent->transform()->position(), {0, 0, 5}), 0.01f);
  // A refused warp leaves the agent on the mesh where it was.
  EXPECT_FALSE(agent->Warp({50, 0, 0})) << "far from the mesh";
  EXPECT_TRUE(agent->isOnNavMesh());

  // A spawner moves the new object after its agent was placed.
  agent->SetDestination({6, 0, 5});
  // The destination is set before the move, so the agent has to carry on to it from the new place.
  agent->transform()->SetPosition({0, 0, -5});
  WalkUntilArrived(agent, 10);
  EXPECT_LT(Flat(agent->transform()->position(), {6, 0, 5}), 0.15f);
  EXPECT_GT(agent->transform()->position().z, -5) << "it set out from where code put it";
}

TEST_F(NavMeshAgentTest, UpdatePositionOffLeavesTheTransformToTheCaller) {
  UseMesh(Floor(20));
  NavMeshAgent* agent = Agent({-6, 0, 0});
  // Read after the agent was added, so that any shift onto the mesh is already included and the
  // exact comparison below holds.
  const Vector3 placed = agent->transform()->position();  // on the mesh
  agent->updatePosition = false;
  agent->updateRotation = false;
  agent->SetDestination({6, 0, 0});
  Seconds(1);
  EXPECT_EQ(agent->transform()->position(), placed);
  // The simulated agent walks on while the transform stays; a caller would read nextPosition to
  // follow it.
  EXPECT_GT(agent->nextPosition().x, -5);
  EXPECT_EQ(agent->transform()->rotation(), IdentityRotation());
}

TEST_F(NavMeshAgentTest, AgentsFollowTheMeshInUse) {
  NavMeshAgent* early = Agent({-2, 0, 0}, "early");  // made before the level's mesh
  EXPECT_FALSE(early->isOnNavMesh());
  UseMesh(Floor(20));
  // No frame runs in between: putting a mesh in use places the waiting agents at once.
  EXPECT_TRUE(early->isOnNavMesh());
  // More agents than the first crowd holds; each keeps walking as it grows.
  std::vector<NavMeshAgent*> many;
  // Ten to a row, 1.2 apart: agent 23 stands in column 3 of row 2, at x = -4.4 and z = -5.6. The
  // last row is at z = 0.4, so the whole grid fits on the floor.
  for (int i = 0; i < 80; ++i) {
    many.push_back(Agent({-8 + (i % 10) * 1.2f, 0, -8 + (i / 10) * 1.2f}));
    many.back()->SetDestination({8, 0, 8});
  }
  Seconds(1);
  for (NavMeshAgent* agent : many) {
    ASSERT_TRUE(agent->isOnNavMesh());
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(glm::length(agent->velocity()), 0.1f);
  }
  NavigationServer::Current().SetMesh(nullptr);
  EXPECT_FALSE(early->isOnNavMesh());
  EXPECT_EQ(early->pathStatus(), NavMeshPathStatus::PathInvalid);
  // Destroyed while no mesh is in use, followed by a frame, so that leaving without a mesh is
  // covered as well.
  DestroyImmediate(early->gameObject());
  Frames(1);
}

TEST_F(NavMeshAgentTest, ADisabledAgentLeavesTheCrowdAndRejoinsWhereItIsPut) {
  UseMesh(Floor(20));
  NavMeshAgent* agent = Agent({-6, 0, 0});
  agent->SetDestination({6, 0, 0});
  Frames(8);
  agent->SetEnabled(false);
  EXPECT_FALSE(agent->isOnNavMesh());
  EXPECT_FALSE(agent->hasPath());
  // Two units above the floor: a disabled agent must not pull its transform back down, while
  // enabling it does.
  agent->transform()->SetPosition({3, 2, 3});  // riding a platform
  Frames(8);
  EXPECT_EQ(agent->transform()->position(), Vector3(3, 2, 3));
  agent->SetEnabled(true);
  EXPECT_TRUE(agent->isOnNavMesh());
  EXPECT_NEAR(agent->transform()->position().y, 0, 0.1f) << "placed onto the floor below";
}

}  // namespace
// A planned walk tells whether the target can be reached: across one floor,
// not to another island nor to a point off the mesh.
TEST_F(NavMeshAgentTest, APlannedPathTellsWhetherTheTargetCanBeReached) {
  NavMeshGeometry islands = Floor(6, {-5, 0, 0});
  islands.Append(Square(6), glm::translate(Matrix4(1), Vector3(5, 0, 0)));
  UseMesh(islands);
  struct Case {
    Vector3 from, to;
    NavMeshPathStatus status;
  };
  // Both ends must lie within 0.5 of the mesh, or the path is invalid. The origin is 2.5 from
  // either island's mesh, and z = 9 is far past their edges at 3. With both ends on the mesh but
  // on different islands the path is partial.
  for (const Case& c : {Case{{-7, 0, -2}, {-3, 0, 2}, NavMeshPathStatus::PathComplete},
                        Case{{-6, 0, 0}, {6, 0, 0}, NavMeshPathStatus::PathPartial},
                        Case{{-6, 0, 0}, {0, 0, 0}, NavMeshPathStatus::PathInvalid},
                        Case{{0, 0, 9}, {-6, 0, 0}, NavMeshPathStatus::PathInvalid}}) {
    EXPECT_EQ(NavMesh::CalculatePath(c.from, c.to, 0.5f, NavMesh::AllAreas), c.status)
        << c.from.x << "," << c.from.z << " to " << c.to.x << "," << c.to.z;
  }
  UseMesh(NavMeshGeometry{});
  EXPECT_EQ(NavMesh::CalculatePath({-6, 0, 0}, {-5, 0, 0}, 0.5f, NavMesh::AllAreas), NavMeshPathStatus::PathInvalid);
}

}  // namespace engine
