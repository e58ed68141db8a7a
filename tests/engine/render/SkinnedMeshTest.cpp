// Skinned meshes: vertices follow their bones' current pose, blended by
// weight, and cameras draw them there.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/MeshFixtures.h"

namespace rendertest {
namespace {

using engine::BoneWeight;
using engine::GameObject;
using engine::Matrix4;
using engine::Vector3;

// Compares each component with a small tolerance, since poses pass through matrix products, and
// prints the index of the one that fails.
void ExpectNear(const Vector3& a, const Vector3& b) {
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(a[i], b[i], 1e-4f) << i;
}

class SkinnedMeshTest : public testsupport::EngineTest {
 protected:
  // A strip up the y axis: its foot on the hip bone, its top on the knee
  // bone (1 unit up), its middle half on each.
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* body = GameObject::Create("body");
    // Neither bone is placed under the body, so moving the bones leaves the renderer's own
    // transform alone. The knee hangs on the hip and moves with it.
    hip = GameObject::Create("hip")->transform();
    knee = GameObject::Create("knee")->transform();
    knee->SetParent(hip);
    knee->SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}});
    mesh->SetNormals({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}});
    mesh->SetTriangles({0, 1, 2});
    // Each entry lists four bone indices, then their four weights. The middle vertex is half on
    // bone 0 and half on bone 1.
    mesh->SetBoneWeights({BoneWeight{0, 0, 0, 0, 1, 0, 0, 0}, BoneWeight{0, 1, 0, 0, 0.5f, 0.5f, 0, 0},
                          BoneWeight{1, 0, 0, 0, 1, 0, 0, 0}});
    // The bind poses must be taken while the bones are at rest, as they carry mesh points into
    // each bone's space. The top vertex at y 2 becomes y 1 in the knee's space.
    mesh->SetBindposes({hip->worldToLocalMatrix(), knee->worldToLocalMatrix()});
    ASSERT_EQ(mesh->Validate(), "");
    skin = body->AddComponent<engine::SkinnedMeshRenderer>();
    skin->sharedMesh = mesh;
    // This order must match the bind poses and the indices in the weights.
    skin->bones = {hip, knee};
  }
  engine::Transform* hip = nullptr;
  engine::Transform* knee = nullptr;
  engine::SkinnedMeshRenderer* skin = nullptr;
};

TEST_F(SkinnedMeshTest, VerticesFollowTheirBonesBlendedByWeight) {
  knee->SetLocalEulerAngles({0, 0, 90});
  hip->SetPosition({5, 0, 0});
  std::vector<Vector3> positions, normals;
  skin->BakeWorldPose(positions, normals);
  ASSERT_EQ(positions.size(), 3u);
  ExpectNear(positions[0], {5, 0, 0});
  // The knee holds the top vertex one unit up in its own space, so this point follows both the
  // hip's move and the knee's turn.
  const Vector3 top = knee->TransformPoint({0, 1, 0});
  ExpectNear(positions[2], top);
  // In the knee's space the middle vertex is the origin, so turning the knee does not shift it.
  // Both bones put it at (5, 1, 0).
  ExpectNear(positions[1], (Vector3(5, 1, 0) + knee->position()) * 0.5f);  // both bones hold the middle
  // Normalised first, so the test checks direction without demanding unit length from the bake.
  ExpectNear(glm::normalize(normals[2]), knee->rotation() * Vector3(1, 0, 0));
}

TEST_F(SkinnedMeshTest, VerticesOfAMissingBoneStayWhereTheRendererPutsThem) {
  skin->transform()->SetPosition({0, 0, 3});
  hip->SetPosition({5, 0, 0});
  engine::DestroyImmediate(knee->gameObject());
  std::vector<Vector3> positions, normals;
  skin->BakeWorldPose(positions, normals);
  ExpectNear(positions[0], {5, 0, 0});
  // With its bone gone, the vertex uses the renderer's transform: (0, 2, 0) moved by z 3.
  ExpectNear(positions[2], {0, 2, 3});
  // Only the missing bone's half falls back, giving the midpoint (2.5, 1, 1.5).
  ExpectNear(positions[1], (Vector3(5, 1, 0) + Vector3(0, 1, 3)) * 0.5f);
}

TEST(SkinnedMeshData, BadSkinsAreReportedNamingTheMesh) {
  engine::Mesh mesh;
  mesh.SetName("Entities/tube");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 1, 2});
  // A single bind pose makes 0 the only valid index for a slot that carries weight.
  mesh.SetBindposes({Matrix4(1)});
  struct Case {
    std::vector<BoneWeight> weights;
    const char* error;
  };
  const BoneWeight ok{0, 0, 0, 0, 1, 0, 0, 0};
  for (const Case& c : {Case{{ok, ok}, "2 bone weights for 3 vertices"},
                        Case{{ok, ok, BoneWeight{3, 0, 0, 0, 1, 0, 0, 0}}, "bone 3 at vertex 2 has no bind pose"},
                        Case{{ok, ok, BoneWeight{0, 0, 0, 0, NAN, 0, 0, 0}}, "not finite"}}) {
    mesh.SetBoneWeights(c.weights);
    const std::string error = mesh.Validate();
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    EXPECT_NE(error.find("Entities/tube"), std::string::npos) << error;
  }
  // An unweighted slot may name any bone.
  mesh.SetBoneWeights({ok, ok, BoneWeight{0, 7, 0, 0, 1, 0, 0, 0}});
  // Slot 1 names bone 7, which has no bind pose, but its weight is 0 and so it cannot affect the
  // vertex.
  EXPECT_EQ(mesh.Validate(), "");
}

TEST_F(SkinnedMeshTest, CameraDrawsASkinnedCubeInItsBonesPose) {
  auto cube = testsupport::Cube(1);
  // The cube is copied because the skin data is written into the mesh itself.
  auto mesh = std::make_shared<engine::Mesh>(*cube);
  mesh->SetBoneWeights(std::vector<BoneWeight>(mesh->vertices().size(), BoneWeight{0, 0, 0, 0, 1, 0, 0, 0}));
  mesh->SetBindposes({Matrix4(1)});
  GameObject* bone = GameObject::Create("bone");
  auto* box = GameObject::Create("box")->AddComponent<engine::SkinnedMeshRenderer>();
  box->sharedMesh = mesh;
  box->bones = {bone->transform()};
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetColor("_Color", engine::Color(1, 0, 0, 1));
  box->SetSharedMaterial(material);
  // The fixture's strip is switched off so that only the cube can colour the image.
  skin->SetEnabled(false);

  GameObject* eye = GameObject::Create("camera");
  eye->transform()->SetPosition({0, 0, -5});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(0, 0, 0, 1);
  camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, 24, engine::TextureFormat::RGBA32);
  GameObject::Create("sun")->AddComponent<engine::Light>();

  bone->transform()->SetPosition({1.5f, 0, 0});  // a third of the view's half-width at the face's depth
  camera->Render();
  const engine::Texture& image = *camera->targetTexture;
  EXPECT_EQ(image.GetPixel(32, 32).r, 0);  // not at the renderer's own place
  // The front face spans x 1 to 2 at depth 4.5, where half the view is about 2.6 wide, so it
  // covers roughly pixels 44 to 56.
  EXPECT_GT(image.GetPixel(50, 32).r, 0.5f);
}

}  // namespace
}  // namespace rendertest
