#include <cmath>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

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
  geometry.Append(Square(10), glm::translate(Matrix4(1), Vector3(6, 3, 0)));
  UseMesh(geometry);
  NavMeshHit hit;
  ASSERT_TRUE(NavMesh::SamplePosition({6, 3, 0}, hit, 0.2f, NavMesh::AllAreas));
  EXPECT_NEAR(hit.position.y, 3, 0.1f);
  EXPECT_FALSE(NavMesh::SamplePosition({6, 0, 0}, hit, 0.5f, NavMesh::AllAreas));
  EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 0.5f, NavMesh::AllAreas)) << "the gap between the floors";
}

TEST_F(NavMeshBuilderTest, GeometryWithoutAWalkableSurfaceBuildsNoMeshAndSaysWhy) {
  NavMeshGeometry wall;  // upright: nothing to stand on
  wall.Append(Square(10), glm::rotate(Matrix4(1), glm::radians(90.0f), Vector3(1, 0, 0)));
  EXPECT_EQ(NavMeshBuilder::Build(NavMeshGeometry{}, {}, "empty level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'empty level': it has no walkable geometry"));
  EXPECT_EQ(NavMeshBuilder::Build(wall, {}, "walled level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'walled level': none of its geometry is walkable"));
  // Only code can make settings the builder cannot fit its grid to.
  NavMeshBuildSettings wide;
  wide.agentRadius = 50;
  wide.voxelSize = 0.1f;
  EXPECT_EQ(NavMeshBuilder::Build(Floor(10), wide, "wide level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'wide level': the agent's radius must be at most 120 voxels"));
}

// Reads settings as a template writes them; a value outside its range fails the test.
class SettingsReader final : public ReadContext {
 public:
  GameObject* FindObject(std::string_view) override { return nullptr; }
  void Error(std::string_view message) override { ADD_FAILURE() << message; }
  void Warning(std::string_view message) override { ADD_FAILURE() << message; }
  void WarnOnce(std::string_view, std::string_view message) override { ADD_FAILURE() << message; }
};

// Every number of the settings a template can write at either bound, with
// the others at either of theirs: the builder fits its voxels and tiles to
// the agent, so each builds a mesh an agent stands on.
TEST_F(NavMeshBuilderTest, SettingsAtAnyOfTheirBoundsTogetherBuildAMesh) {
  const std::vector<RangedNumber> numbers = RangedNumbers<NavMeshBuildSettings>::Of();
  ASSERT_EQ(numbers.size(), 6u);
  const NavMeshGeometry floor = Floor(16);
  for (unsigned most = 0; most < 1u << numbers.size(); ++most) {
    nlohmann::json written = nlohmann::json::object();
    for (size_t i = 0; i < numbers.size(); ++i)
      written[numbers[i].path.at(0)] = (most >> i) & 1 ? numbers[i].most : numbers[i].least;
    SCOPED_TRACE(written.dump());
    NavMeshBuildSettings settings;
    SettingsReader reader;
    FieldTraits<NavMeshBuildSettings>::Read(written, settings, reader);
    log_->Clear();
    UseMesh(floor, settings);
    for (const LogLine& line : log_->lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    NavMeshHit hit;
    EXPECT_TRUE(NavMesh::SamplePosition({0, 0, 0}, hit, 1, NavMesh::AllAreas));
  }
}

// Tiles as small as a template may ask for, on a level wider than a mesh
// holds as many of them: the builder takes larger tiles.
TEST_F(NavMeshBuilderTest, TilesTooSmallForTheLevelAreMadeLarger) {
  NavMeshBuildSettings settings;
  settings.tileSize = 8;
  settings.voxelSize = 0.05f;
  UseMesh(Floor(100), settings);
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({45, 0, -45}, hit, 0.5f, NavMesh::AllAreas));
}

TEST_F(NavMeshBuilderTest, AFaultyMeshAddsNothingAndAPlacementOutOfRangeBuildsNothing) {
  NavMeshGeometry geometry = Floor(4);
  Mesh broken = Square(4);
  broken.SetTriangles({0, 1, 7});
  EXPECT_NE(geometry.Append(broken, Matrix4(1)).find("triangle index 7"), std::string::npos);
  EXPECT_EQ(geometry.vertices.size(), 4u);
  EXPECT_EQ(geometry.triangles.size(), 6u);

  geometry.AppendBox({0, 0, 0}, {1, 1, 1}, glm::translate(Matrix4(1), Vector3(NAN, 0, 0)));
  EXPECT_EQ(NavMeshBuilder::Build(geometry, {}, "lost level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'lost level': a coordinate of its geometry is not finite"));
  NavMeshGeometry vast = Floor(100000);
  EXPECT_EQ(NavMeshBuilder::Build(vast, {}, "vast level"), nullptr);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "'vast level': it spans more tiles than a mesh holds"));
}

}  // namespace
}  // namespace engine
