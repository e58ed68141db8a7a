#include <cmath>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "tests/engine/nav/NavFixture.h"

namespace engine {
namespace {

using NavMeshBuilderTest = NavFixture;

TEST_F(NavMeshBuilderTest, SamplesPointsOnTheMeshAndNothingOffIt) {
  UseMesh(Floor(20));
  struct Case {
    Vector3 position;
    float maxDistance;
    bool found;
  } cases[] = {
      {{0, 0, 0}, 0.1f, true},      // on the floor: the mesh lies within a voxel above it
      {{3, 0.5f, -4}, 1, true},     // above the floor, within reach
      {{3, 3, -4}, 1, false},       // too high above it
      {{30, 0, 0}, 1, false},       // beside the floor
      {{10.5f, 0, 0}, 2, true},     // just beyond the edge: the mesh keeps an agent's radius inside it
      {{0, 0, 0}, -1, false},       // no reach
      {{0, 0, 0}, NAN, false},
      {{NAN, 0, 0}, 1, false},
  };
  for (const Case& c : cases) {
    NavMeshHit hit;
    hit.hit = true;
    const bool found = NavMesh::SamplePosition(c.position, hit, c.maxDistance, NavMesh::AllAreas);
    SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z << " within "
                                    << c.maxDistance);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(hit.hit, c.found);
    if (!found) continue;
    EXPECT_LE(hit.distance, c.maxDistance);
    EXPECT_NEAR(hit.distance, glm::distance(hit.position, c.position), 1e-4f);
    EXPECT_NEAR(hit.position.y, 0, 0.1f);
    EXPECT_EQ(hit.mask, 1);
  }
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, 2)) << "an area mask without the walkable area";
}

TEST_F(NavMeshBuilderTest, TheMeshFollowsTheFloorsShapeAndHeight) {
  // Two floors side by side at different heights, the second one 3 units up.
  NavMeshGeometry geometry = Floor(10, {-6, 0, 0});
  geometry.Append({{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2},
                  glm::translate(Matrix4(1), Vector3(6, 3, 0)));
  UseMesh(geometry);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({6, 3, 0}, hit, 0.2f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 3, 0.1f);
  EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas)) << "the gap between the floors";
}

TEST_F(NavMeshBuilderTest, GeometryWithoutAWalkableSurfaceBuildsNoMeshAndSaysWhy) {
  NavMeshGeometry wall;  // upright: nothing to stand on
  wall.Append({{-5, 0, 0}, {5, 0, 0}, {5, 3, 0}, {-5, 3, 0}}, {0, 1, 2, 0, 2, 3}, Matrix4(1));
  EXPECT_EQ(NavMeshBuilder::Build(NavMeshGeometry{}, {}, "empty level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'empty level': it has no walkable geometry"));
  EXPECT_EQ(NavMeshBuilder::Build(wall, {}, "walled level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'walled level': none of its geometry is walkable"));
  NavMeshBuildSettings huge;
  huge.tileSize = 250;
  EXPECT_EQ(NavMeshBuilder::Build(Floor(10), huge, "coarse level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'coarse level': the tile size"));
}

TEST_F(NavMeshBuilderTest, MalformedMeshesAreRefusedWhole) {
  struct Case {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    const char* problem;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1}, "not a multiple of three"},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 3}, "triangle index 3 at 2 is out of range"},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, -1, 2}, "triangle index -1"},
      {{{0, 0, 0}, {NAN, 0, 0}, {0, 0, 1}}, {0, 1, 2}, "vertex 1 is not finite"},
  };
  for (const Case& c : cases) {
    NavMeshGeometry geometry = Floor(4);
    const std::string problem = geometry.Append(c.vertices, c.triangles, Matrix4(1));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
    EXPECT_EQ(geometry.vertices.size(), 4u);
    EXPECT_EQ(geometry.triangles.size(), 6u);
  }
}

}  // namespace
}  // namespace engine
