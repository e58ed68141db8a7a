/*
 * Carves obstacles into the mesh in use and reads the result back by sampling points. Carving and
 * giving back follow different timing: a new obstacle takes effect when a frame runs, while the
 * floor of a disabled or destroyed one must be back for the next read, with no frame between. The
 * tests rely on that difference, so adding or removing a Frames call changes what they prove.
 * Obstacles belong to their objects and not to a mesh, so they are carved again into each mesh put
 * in use.
 */
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine {
namespace {

using NavMeshObstacleTest = NavFixture;

// The reach of 0.2 is shorter than a pillar's radius of 0.3, so the centre of a carved pillar
// can't find the floor around it, yet it is long enough to reach a mesh lying slightly above y =
// 0.
bool OnMesh(const Vector3& at) {
  NavMeshHit hit;
  return NavMesh::SamplePosition(at, hit, 0.2f, NavMesh::AllAreas);
}

NavMeshObstacle* Pillar(const Vector3& at) {
  GameObject* object = GameObject::Create("pillar");
  object->transform()->SetPosition(at);
  auto* obstacle = object->AddComponent<NavMeshObstacle>();
  obstacle->shape = NavMeshObstacleShape::Capsule;
  obstacle->radius = 0.3f;
  obstacle->carving = true;
  // Lets a pillar carve on the next frame, without a wait for it to stand still.
  obstacle->carveOnlyStationary = false;
  return obstacle;
}

TEST_F(NavMeshObstacleTest, AStationaryOnlyObstacleCarvesOnceItStandsStill) {
  UseMesh(Floor(20));
  GameObject* crate = GameObject::Create("crate");
  auto* obstacle = crate->AddComponent<NavMeshObstacle>();
  obstacle->shape = NavMeshObstacleShape::Capsule;
  obstacle->carving = true;  // carveOnlyStationary and 0.5 s to stationary by default
  // Each frame moves the crate by 0.1, ending at x = 3.9, so it never stands still long enough to
  // carve.
  for (int i = 0; i < 40; ++i) {  // moving along x
    crate->transform()->SetPosition({i * 0.1f, 0, 0});
    Frames(1);
  }
  EXPECT_TRUE(OnMesh({3.9f, 0, 0}));
  Seconds(0.5f);
  // One more frame, so the carve doesn't depend on the wait ending exactly on the last frame of
  // the half second.
  Frames(1);
  EXPECT_FALSE(OnMesh({3.9f, 0, 0}));
  // The crate passed over this point, and it must have left no hole there.
  EXPECT_TRUE(OnMesh({1, 0, 0}));
}

TEST_F(NavMeshObstacleTest, ManyObstaclesAppearingOrGoingInOneFrameAllCarveOrGiveTheirFloorBack) {
  constexpr float kTile = 64 * (0.5f / 3);  // the default tile's side
  // Many pillars in few tiles, and pillars on the corners of four tiles each,
  // touching more tiles than a single rebuild pass holds.
  const struct {
    // The first layout is 100 pillars 4 apart, from -18 to 18. The second is 81 pillars one tile
    // apart, from -4 to 4 tiles; the floor reaches from -5 to 5 tiles, so they stand on its inner
    // tile corners and together touch all 100 tiles.
    float side, first, spacing;
    int columns;
  } layouts[] = {{40, -18, 4, 10}, {10 * kTile, -4 * kTile, kTile, 9}};
  for (const auto& layout : layouts) {
    SCOPED_TRACE(testing::Message() << layout.side << " units wide");
    UseMesh(Floor(layout.side));
    std::vector<NavMeshObstacle*> pillars;
    // The remainder gives the column and the quotient the row: in the first layout pillar 23 is in
    // column 3 of row 2, at x = -6 and z = -10.
    for (int i = 0; i < layout.columns * layout.columns; ++i)
      pillars.push_back(Pillar({layout.first + static_cast<float>(i % layout.columns) * layout.spacing, 0,
                                layout.first + static_cast<float>(i / layout.columns) * layout.spacing}));
    Frames(1);
    // Copied now, because the pillars are destroyed before their places are checked again.
    std::vector<Vector3> places;
    for (NavMeshObstacle* pillar : pillars) places.push_back(pillar->transform()->position());
    int carved = 0;
    for (const Vector3& place : places) carved += OnMesh(place) ? 0 : 1;
    EXPECT_EQ(carved, static_cast<int>(places.size()));
    EXPECT_TRUE(OnMesh(places[0] + Vector3(layout.spacing / 2, 0, 0))) << "between the pillars";
    for (NavMeshObstacle* pillar : pillars) DestroyImmediate(pillar->gameObject());
    int back = 0;
    // No frame has run since the pillars went, so these reads must already see the whole floor.
    for (const Vector3& place : places) back += OnMesh(place) ? 1 : 0;
    EXPECT_EQ(back, static_cast<int>(places.size()));
  }
}

TEST_F(NavMeshObstacleTest, ObstaclesCarveAMeshPutInUseAfterThem) {
  NavMeshObstacle* pillar = Pillar({2, 0, 2});
  Frames(1);
  UseMesh(Floor(10));
  EXPECT_TRUE(OnMesh({2, 0, 2})) << "carving waits for the frame";
  Frames(1);
  EXPECT_FALSE(OnMesh({2, 0, 2}));
  UseMesh(Floor(10));
  Frames(1);
  EXPECT_FALSE(OnMesh({2, 0, 2})) << "carved into the new mesh as well";
  DestroyImmediate(pillar->gameObject());
  Frames(1);
  EXPECT_TRUE(OnMesh({2, 0, 2}));
}

TEST_F(NavMeshObstacleTest, AnObjectThatSwapsItsObstacleForItsAgentStartsWhereItStands) {
  UseMesh(Floor(20));
  NavMeshObstacle* obstacle = Pillar({2, 0, 2});
  auto* agent = obstacle->gameObject()->AddComponent<NavMeshAgent>();
  // Switched off before the frame that carves, so the agent takes no part while its own obstacle
  // makes a hole under it.
  agent->SetEnabled(false);
  Frames(1);
  ASSERT_FALSE(OnMesh({2, 0, 2}));
  const Vector3 standing = agent->transform()->position();

  // The obstacle goes first, so the floor is back when the agent looks for its place. The other
  // way round it would search a mesh that still has the hole.
  obstacle->SetEnabled(false);
  agent->SetEnabled(true);
  EXPECT_LT(glm::distance(agent->transform()->position(), standing), 0.1f);
  EXPECT_TRUE(agent->SetDestination({-5, 0, 2}));
}

TEST_F(NavMeshObstacleTest, ObstaclesGoingAwayInOneFrameGiveTheirFloorBackBeforeTheNextRead) {
  UseMesh(Floor(20));
  // The first two stand 1 apart. Each carves 0.3 plus the agent's radius of 0.5, so 0.8 in all,
  // and neither carve covers the other's centre.
  NavMeshObstacle* pillars[] = {Pillar({2, 0, 2}), Pillar({3, 0, 2}), Pillar({-6, 0, -6})};
  Frames(1);
  pillars[0]->SetEnabled(false);
  EXPECT_TRUE(OnMesh({2, 0, 2}));
  EXPECT_FALSE(OnMesh({3, 0, 2})) << "a neighbour in the same tile keeps its carve";
  pillars[1]->SetEnabled(false);
  DestroyImmediate(pillars[2]->gameObject());
  EXPECT_TRUE(OnMesh({3, 0, 2}));
  EXPECT_TRUE(OnMesh({-6, 0, -6}));
  EXPECT_TRUE(OnMesh({2, 0, 2}));
}

// The cache walks every tile of an obstacle's box: an obstacle wider than
// the mesh (a cylinder of radius 2^31, a box turned 45 degrees, one at no
// finite place) is clipped to the mesh's tiles, so the frame ends and the
// floor it covers is carved.
TEST_F(NavMeshObstacleTest, AnObstacleOfAnySizeOrPlaceCarvesWithinTheMeshInOneFrame) {
  // The far cylinder's near side is at 3e9 - 1e9 = 2e9, so it never reaches the floor. The last
  // one has a radius of half the floor's side, so it covers the middle and just touches the edges.
  const struct {
    const char* what;
    NavMeshObstacleShape shape;
    float size;
    Vector3 at;
    bool carvesTheMiddle;
  } cases[] = {
      {"a huge cylinder", NavMeshObstacleShape::Capsule, 2147483647.0f, {0, 0, 0}, true},
      {"a huge turned box", NavMeshObstacleShape::Box, 1e30f, {0, 0, 0}, true},
      {"a huge cylinder far away", NavMeshObstacleShape::Capsule, 1e9f, {3e9f, 0, 0}, false},
      {"a cylinder at no finite place", NavMeshObstacleShape::Capsule, 1, {std::nanf(""), 0, 0}, false},
      {"one the mesh's own width", NavMeshObstacleShape::Capsule, 5, {0, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    UseMesh(Floor(10));
    GameObject* object = GameObject::Create("huge");
    object->transform()->SetPosition(c.at);
    object->transform()->SetRotation(glm::quat(glm::radians(Vector3(0, 45, 0))));
    auto* obstacle = object->AddComponent<NavMeshObstacle>();
    obstacle->shape = c.shape;
    // Both sizes are set whatever the shape is, so one loop serves cylinders and boxes.
    obstacle->radius = c.size;
    obstacle->size = Vector3(c.size);
    obstacle->carving = true;
    obstacle->carveOnlyStationary = false;
    Frames(1);
    EXPECT_EQ(OnMesh({0, 0, 0}), !c.carvesTheMiddle);
    DestroyImmediate(object);
    EXPECT_TRUE(OnMesh({0, 0, 0}));
  }
}

}  // namespace
}  // namespace engine
