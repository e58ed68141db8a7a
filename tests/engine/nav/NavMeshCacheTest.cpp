/*
 * Checks that a mesh taken from the cache can stand in for a fresh build, by comparing their
 * Detour tiles byte for byte, before and after obstacles are carved. A mesh is found again by its
 * geometry and settings together, so a small change to either must miss. The remaining tests cover
 * the byte budget, which drops the mesh unused for longest, and failed builds, which leave nothing
 * behind.
 */
#include <cstring>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshCache.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine {
namespace {

using NavMeshCacheTest = NavFixture;

// Three floors, one raised on a step, spanning several tiles.
NavMeshGeometry Level() {
  // The boxes are given by centre and full size, so their tops lie at y = 0, 1 and 3.
  NavMeshGeometry level;
  level.AppendBox({0, -0.5f, 0}, {30, 1, 30}, Matrix4(1));
  level.AppendBox({4, 0.5f, -3}, {8, 1, 6}, Matrix4(1));
  level.AppendBox({-9, 1.5f, 9}, {4, 3, 4}, Matrix4(1));
  return level;
}

// Every Detour tile of the mesh, by slot, byte for byte.
std::vector<std::vector<unsigned char>> Tiles(NavMeshData& data) {
  std::vector<std::vector<unsigned char>> tiles;
  const dtNavMesh& mesh = *data.navMesh();
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    tiles.emplace_back();
    // A slot without a tile stays in the list as an empty entry. Positions therefore match slots,
    // and the same tile in another slot counts as a difference.
    if (tile->header) tiles.back().assign(tile->data, tile->data + tile->dataSize);
  }
  return tiles;
}

TEST_F(NavMeshCacheTest, AKeptMeshIsTheFreshBuildAndCarvesAsItDoes) {
  const NavMeshGeometry level = Level();
  NavMeshCache cache;
  auto built = cache.Build(level, {}, "level");
  ASSERT_NE(built, nullptr);
  ASSERT_TRUE(cache.Holds(level, {}));
  auto fresh = NavMeshBuilder::Build(level, {}, "level");
  // The second request for the same input; the count of 1 below shows that it added no mesh.
  auto copy = cache.Build(level, {}, "level");
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(cache.meshes(), 1u);
  EXPECT_EQ(Tiles(*copy), Tiles(*fresh));
  EXPECT_EQ(Tiles(*built), Tiles(*fresh));

  // The kept tile cache layers rebuild the tiles an obstacle carves, and the
  // obstacle goes away as it does from a fresh mesh.
  for (NavMeshData* data : {fresh.get(), copy.get()}) {
    // Both meshes get the same obstacles in the same order, so their tiles can again be compared
    // byte for byte.
    data->AddCylinder({5.3f, 0, 5.3f}, 1.5f, 2);
    data->AddBox({-5, 0, 0}, {2, 1, 2}, 0.3f);
    data->UpdateTiles();
  }
  EXPECT_EQ(Tiles(*copy), Tiles(*fresh));
  dtPolyRef ref = 0;
  Vector3 nearest;
  // The search reaches 3 units to each side, past the cylinder's radius of 1.5, so it finds floor
  // beyond the carve.
  ASSERT_TRUE(copy->FindNearest({5.3f, 0, 5.3f}, {3, 1, 3}, NavMesh::AllAreas, ref, nearest));
  EXPECT_GT(glm::distance(nearest, Vector3(5.3f, 0, 5.3f)), 1.4f) << "the carve is in the copy";
}

TEST_F(NavMeshCacheTest, OnlyTheSameGeometryAndSettingsShareAMesh) {
  const NavMeshGeometry level = Level();
  NavMeshCache cache;
  cache.Build(level, {}, "level");
  NavMeshGeometry moved = level;
  moved.vertices[0].x += 0.01f;
  NavMeshGeometry rewound = level;
  // Swapping two corners turns the triangle to face the other way, although the vertices stay the
  // same.
  std::swap(rewound.triangles[0], rewound.triangles[1]);
  NavMeshBuildSettings wider;
  wider.agentRadius = 0.6f;
  EXPECT_FALSE(cache.Holds(moved, {}));
  EXPECT_FALSE(cache.Holds(rewound, {}));
  EXPECT_FALSE(cache.Holds(level, wider));
  auto other = cache.Build(level, wider, "level");
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(Tiles(*other), Tiles(*NavMeshBuilder::Build(level, wider, "level")));
  EXPECT_EQ(cache.meshes(), 2u);
}

TEST_F(NavMeshCacheTest, KeepsWithinItsBudgetDroppingTheMeshUsedLongestAgo) {
  auto floorAt = [](float x) { return Floor(10, {x, 0, 0}); };
  NavMeshCache probe;
  probe.Build(floorAt(0), {}, "floor");
  // Measured instead of written down, so the budgets below follow the real size of a mesh.
  const size_t one = probe.bytes();
  ASSERT_GT(one, 0u);

  // Room for two floors but not three: if one takes 1000 bytes the budget is 2500, and the third
  // would bring it to 3000. The spare half allows for small differences in size.
  NavMeshCache cache(2 * one + one / 2);
  cache.Build(floorAt(0), {}, "a");
  cache.Build(floorAt(100), {}, "b");
  cache.Build(floorAt(0), {}, "a");  // used again: b is now the oldest
  cache.Build(floorAt(200), {}, "c");
  EXPECT_TRUE(cache.Holds(floorAt(0), {}));
  EXPECT_FALSE(cache.Holds(floorAt(100), {}));
  EXPECT_TRUE(cache.Holds(floorAt(200), {}));
  EXPECT_LE(cache.bytes(), 2 * one + one / 2);

  // One byte short of what the floor needs.
  NavMeshCache tiny(one - 1);
  EXPECT_NE(tiny.Build(floorAt(0), {}, "a"), nullptr) << "a mesh beyond the budget is built, not kept";
  EXPECT_EQ(tiny.meshes(), 0u);
}

TEST_F(NavMeshCacheTest, AFailedBuildIsNotKeptAndSaysWhyEachTime) {
  NavMeshGeometry wall;
  wall.Append(Square(10), glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(1, 0, 0)));
  NavMeshCache cache;
  for (int i = 0; i < 2; ++i) {
    // Cleared each round, so the message found must come from this build and not from the one
    // before.
    log_->Clear();
    EXPECT_EQ(cache.Build(wall, {}, "walled level"), nullptr);
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "'walled level': none of its geometry is walkable"));
  }
  EXPECT_EQ(cache.meshes(), 0u);
}

}  // namespace
}  // namespace engine
