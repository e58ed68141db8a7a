/*
 * Puts meshes from two sources, a resource file and setters called at run time, through the same
 * data rules, and checks the derived bounds and normals. The fixture turns on scratch resources,
 * so a file test first writes its asset and then loads it by a path without the extension. A
 * refused file shows as an empty result plus a logged error, while a mesh built by hand reports
 * through the string that Validate returns, empty when all is well.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <limits>

#include "engine/assets/Instantiate.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"

namespace engine {
namespace {

class MeshTest : public testsupport::EngineTest {
 protected:
  MeshTest() { useScratchResources_ = true; }
};

constexpr const char* kTriangle = R"({"vertices": [0,0,0, 2,0,0, 0,4,1], "normals": [0,0,-1, 0,0,-1, 0,0,-1],
  "uv": [0,0, 1,0, 0,1], "uv2": [0.5,0.5, 1,0.5, 0.5,1], "triangles": [0,1,2]})";

TEST_F(MeshTest, LoadsFromItsFileWithBoundsAndIsReferencedByAMeshFilter) {
  WriteResource("Meshes/tri.mesh", kTriangle);
  WriteResource("Thing.json", R"({"components": [{"type": "MeshFilter", "fields": {"mesh": "Meshes/tri"}}]})");
  GameObject* thing = Instantiate("Thing");
  ASSERT_TRUE(thing);
  const std::shared_ptr<const Mesh>& mesh = thing->GetComponent<MeshFilter>()->mesh;
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->name(), "Meshes/tri");
  EXPECT_EQ(mesh->triangleCount(), 1);
  // The flat uv2 list is read in pairs, so element 2 is its fifth and sixth numbers.
  EXPECT_EQ(mesh->uv2()[2], Vector2(0.5f, 1));
  EXPECT_EQ(mesh->bounds().min(), Vector3(0, 0, 0));
  EXPECT_EQ(mesh->bounds().max(), Vector3(2, 4, 1));
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(MeshTest, BadDataIsRefusedWithAnErrorNamingTheAsset) {
  struct Case {
    const char* text;
    const char* reason;
  };
  // The index 99999999999 does not fit 32 bits, so it must be caught before any narrowing. 1e39 is
  // a valid JSON number but beyond the range of a float, hence the "finite" reason.
  for (const Case& c : {
           Case{R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,3]})", "out of range"},
           Case{R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,-1]})", "out of range"},
           Case{R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1,99999999999]})", "out of range"},
           Case{R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "triangles": [0,1]})", "multiple of 3"},
           Case{R"({"vertices": [0,0,0, 1,0], "triangles": []})", "multiple of 3"},
           Case{R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,1], "triangles": [0,1,2]})", "normals"},
           Case{R"({"vertices": [0,0,0, 1,0,0, 0,1,0], "uv": [0,0, 1,1], "triangles": [0,1,2]})", "uv"},
           Case{R"({"vertices": [0,0,0, 1e39,0,0, 0,1,0], "triangles": [0,1,2]})", "finite"},
           Case{R"({"vertices": "none"})", "list"},
       }) {
    SCOPED_TRACE(c.text);
    log_->Clear();
    WriteResource("Meshes/bad.mesh", c.text);
    // All cases reuse one path, so unused resources are dropped first to keep an earlier case from
    // answering for this one.
    Resources::UnloadUnused();
    EXPECT_FALSE(Resources::Load<Mesh>("Meshes/bad"));
    EXPECT_TRUE(log_->Contains(LogLevel::Error, "Meshes/bad"));
    EXPECT_TRUE(log_->Contains(LogLevel::Error, c.reason));
  }
}

TEST_F(MeshTest, AMeshBuiltAtRunTimeIsCheckedTheSameWay) {
  Mesh mesh;
  mesh.SetName("ribbon");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}});
  mesh.SetTriangles({0, 1, 2});
  EXPECT_NE(mesh.Validate().find("ribbon"), std::string::npos);
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  EXPECT_EQ(mesh.Validate(), "");
  EXPECT_EQ(mesh.bounds().size(), Vector3(1, 1, 0));
}

TEST_F(MeshTest, RecalculatedNormalsBlendTheFacesAroundEachVertexByArea) {
  // Two faces folded along the x axis: a big one facing up and a small one
  // facing -z; the shared edge leans toward the big one, a lone vertex and
  // a triangle out of range change nothing.
  Mesh mesh;
  mesh.SetVertices({{0, 0, 0}, {4, 0, 0}, {0, 0, 4}, {0, 1, 0}, {9, 9, 9}});
  // The cross products are (0,16,0) for face 0,2,1 and (0,0,-4) for face 0,3,1. Their sum
  // (0,16,-4) gives vertex 0 a normal of about (0, 0.97, -0.24). The last triangle names vertex 7
  // of 5.
  mesh.SetTriangles({0, 2, 1, 0, 3, 1, 0, 1, 7});
  mesh.RecalculateNormals();
  const std::vector<Vector3>& n = mesh.normals();
  ASSERT_EQ(n.size(), 5u);
  EXPECT_NEAR(n[2].y, 1, 1e-5f);
  EXPECT_NEAR(n[3].z, -1, 1e-5f);
  EXPECT_NEAR(glm::length(n[0]), 1, 1e-5f);
  EXPECT_GT(n[0].y, -n[0].z);
  EXPECT_LT(n[0].z, 0);
  // No usable face touches this vertex, so it gets straight up instead of a zero-length normal.
  EXPECT_EQ(n[4], Vector3(0, 1, 0));
}

}  // namespace
}  // namespace engine
