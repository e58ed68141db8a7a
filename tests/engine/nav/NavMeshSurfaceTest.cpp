/*
 * Loads levels from JSON templates, or builds them in code, and checks which of their objects end
 * up in the navigation mesh. A surface builds as it joins its object, collects sources by layer,
 * by place in the hierarchy and by kind of geometry, and puts the result in use for agents already
 * waiting. Fields changed afterwards need a call to BuildNavMesh. Destroying the level takes its
 * mesh out of use, but the cache keeps it for the next load.
 */
#include <string>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Renderer.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine {
namespace {

class NavMeshSurfaceTest : public NavFixture {
 protected:
  // Set in the constructor because gtest runs that before SetUp.
  NavMeshSurfaceTest() { useScratchResources_ = true; }

  // The short reach matters under the crate: its top is 1 unit up, and a longer reach could take a
  // mesh there for the floor.
  static bool OnMesh(const Vector3& at) {
    NavMeshHit hit;
    return NavMesh::SamplePosition(at, hit, 0.2f, NavMesh::AllAreas);
  }
};

// A level map: ground and a crate on the default layer, a trigger volume,
// a monster on layer 8 and, elsewhere, a platform that is not the map's.
constexpr const char* kLevel = R"({
  "name": "level",
  "components": [{"type": "NavMeshSurface", "fields": {"layerMask": 1, "settings": {"agentRadius": 0.4}}}],
  "children": [
    {"name": "ground", "position": [0, -0.1, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [20, 0.2, 20]}}]},
    {"name": "crate", "position": [0, 0.5, 0],
     "components": [{"type": "BoxCollider", "fields": {"size": [2, 1, 2]}}]},
    {"name": "zone", "position": [-5, 0.5, 5],
     "components": [{"type": "BoxCollider", "fields": {"size": [3, 1, 3], "isTrigger": true}}]},
    {"name": "monster", "layer": 8, "position": [5, 1, 5],
     "components": [{"type": "CapsuleCollider", "fields": {"radius": 1}}]}
  ]
})";

TEST_F(NavMeshSurfaceTest, ALevelBuildsItsMeshFromItsMarkedCollidersWhenItLoads) {
  GameObject* elsewhere = GameObject::Create("platform");
  elsewhere->transform()->SetPosition({40, 0, 0});
  elsewhere->AddComponent<BoxCollider>()->SetSize({10, 0.2f, 10});
  // Made before there is a mesh, to show that loading the level places it without a frame.
  NavMeshAgent* early = Agent({-5, 0, -5}, "early");

  WriteResource("Maps/level.json", kLevel);
  GameObject* level = Instantiate("Maps/level");
  ASSERT_TRUE(level);
  EXPECT_TRUE(early->isOnNavMesh()) << "agents already there join the new mesh";
  EXPECT_TRUE(OnMesh({-5, 0, -5}));
  EXPECT_FALSE(OnMesh({0, 0, 0})) << "under the crate";
  EXPECT_TRUE(OnMesh({-5, 0, 5})) << "a trigger is no obstacle";
  EXPECT_TRUE(OnMesh({5, 0, 5})) << "the monster's layer is not in the mask";
  EXPECT_FALSE(OnMesh({40, 0, 0})) << "not under the surface's object";
  NavMeshHit hit;
  // The ground ends at x = 10 and the level's agent radius is 0.4, so the mesh ends at 9.6 and
  // this point is just outside it.
  ASSERT_TRUE(NavMesh::SamplePosition({9.7f, 0, 0}, hit, 1, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.x, 9.6f, 0.1f) << "the edge keeps the settings' agent radius";

  auto* surface = level->GetComponent<NavMeshSurface>();
  // All bits set, so layer 8 now counts; the template's mask of 1 holds layer 0 alone.
  surface->layerMask = -1;
  // Takes in the platform too, which is not a child of the level.
  surface->collectObjects = CollectObjects::All;
  surface->BuildNavMesh();
  EXPECT_FALSE(OnMesh({5, 0, 5})) << "the monster stands in the way";
  EXPECT_TRUE(OnMesh({40, 0, 0}));

  DestroyImmediate(level);
  EXPECT_FALSE(early->isOnNavMesh()) << "the mesh goes with its level";
  EXPECT_FALSE(OnMesh({-5, 0, -5}));

  // Loaded again, the level puts its kept mesh in use.
  level = Instantiate("Maps/level");
  ASSERT_TRUE(level);
  // The old surface went with its level, so the pointer has to be fetched again.
  surface = level->GetComponent<NavMeshSurface>();
  // The reloaded surface has the template's fields again, not the ones changed above, so it
  // collects the same sources as the first load and matches the mesh kept from then.
  EXPECT_TRUE(NavigationServer::Current().meshCache().Holds(surface->CollectSources(), surface->settings));
  EXPECT_TRUE(early->isOnNavMesh());
  EXPECT_FALSE(OnMesh({0, 0, 0})) << "under the crate";
  EXPECT_TRUE(OnMesh({5, 0, 5}));
}

TEST_F(NavMeshSurfaceTest, BuildsFromRenderMeshesAndLeavesOutBrokenOnes) {
  GameObject* level = GameObject::Create("level");
  GameObject* floor = GameObject::Create("floor");
  floor->transform()->SetParent(level->transform());
  floor->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Square(10));
  GameObject* broken = GameObject::Create("broken");
  broken->transform()->SetParent(level->transform());
  auto bad = std::make_shared<Mesh>(Square(10));
  // The square has 4 vertices, so 3 is the highest valid index. The broken mesh must be left out
  // by name without costing the level its good floor.
  bad->SetTriangles({0, 1, 9});
  broken->AddComponent<MeshFilter>()->mesh = bad;

  auto* surface = level->AddComponent<NavMeshSurface>();
  surface->useGeometry = NavMeshCollectGeometry::RenderMeshes;
  // Adding the surface already built once with its default fields, so the new choice of geometry
  // needs a build of its own.
  surface->BuildNavMesh();
  EXPECT_TRUE(OnMesh({2, 0, 2}));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "leaves out the mesh of 'broken'"));
}

TEST_F(NavMeshSurfaceTest, ALevelWithNothingWalkableLogsAnErrorAndItsAgentsHaveNoPath) {
  GameObject* level = GameObject::Create("bare level");
  // Nothing else is called: adding the surface is enough to try a build and log why it failed.
  level->AddComponent<NavMeshSurface>();
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "no navigation mesh for 'bare level': it has no walkable geometry"));
  NavMeshAgent* agent = Agent({0, 0, 0});
  EXPECT_FALSE(agent->SetDestination({3, 0, 0}));
  Frames(5);
  EXPECT_EQ(agent->pathStatus(), NavMeshPathStatus::PathInvalid);
  EXPECT_FALSE(agent->hasPath());
}

// The finest voxels a template can ask for: the build's work stays bounded,
// and the mesh is one agents walk.
TEST_F(NavMeshSurfaceTest, ATemplatesFinestVoxelsBuildAWalkableMesh) {
  std::string level = kLevel;
  const std::string settings = R"("settings": {"agentRadius": 0.4})";
  // The text must match the level's JSON exactly. If it is not found, find returns npos and
  // replace throws.
  level.replace(level.find(settings), settings.size(), R"("settings": {"agentRadius": 0.4, "voxelSize": 1e-9})");
  WriteResource("Maps/fine.json", level);
  GameObject* map = Instantiate("Maps/fine");
  ASSERT_TRUE(map);
  // The 1e-9 asked for is raised to the lowest voxel size allowed, and without an error in the
  // log.
  EXPECT_EQ(map->GetComponent<NavMeshSurface>()->settings.voxelSize, 0.05f);
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
  EXPECT_TRUE(OnMesh({-5, 0, -5}));
  EXPECT_FALSE(OnMesh({0, 0, 0})) << "under the crate";
}

}  // namespace
}  // namespace engine
