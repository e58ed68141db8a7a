#include <array>

#include "PhysicsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

using RaycastTest = PhysicsTest;

TEST_F(RaycastTest, ARayHitsTheNearFaceOfABox) {
  BoxCollider* box = Box("crate", {0, 0, 10}, {2, 2, 2});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.25f, 0}, kForward), hit));
  EXPECT_EQ(hit.collider, box);
  EXPECT_EQ(hit.transform(), box->transform());
  ExpectNear(hit.point, {0.5f, 0.25f, 9});
  ExpectNear(hit.normal, {0, 0, -1});
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  EXPECT_EQ(hit.triangleIndex, -1);

  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, kForward), 8.5f));
  EXPECT_FALSE(Physics::Raycast(Ray({3, 0, 0}, kForward)));
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, Vector3(0))));
}

TEST_F(RaycastTest, ASurfaceExactlyAtTheRaysEndIsHit) {
  Box("crate", {0, 0, 10}, {2, 2, 2});
  GameObject* wall = GameObject::Create("wall");
  wall->transform()->SetPosition({5, 0, 4});
  wall->AddComponent<MeshFilter>()->mesh = Quad();
  wall->AddComponent<MeshCollider>();
  // Steps that land exactly on a face, as a projectile's sweeps do.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit, 9));
  EXPECT_NEAR(hit.distance, 9, 1e-3f);
  ASSERT_TRUE(Physics::Raycast(Ray({5, 0, 0}, kForward), hit, 4));
  EXPECT_NEAR(hit.distance, 4, 1e-3f);
  EXPECT_FALSE(Physics::Raycast(Ray({5, 0, 0}, kForward), 3.99f));
}

TEST_F(RaycastTest, AMeshHitGivesTheTriangleAndBothTextureCoordinatesInterpolated) {
  GameObject* wall = GameObject::Create("wall");
  // Scaled, turned and moved, so the coordinates must come from the mesh's own space.
  wall->transform()->SetPosition({3, 1, 20});
  wall->transform()->SetEulerAngles({0, 90, 0});
  wall->transform()->SetLocalScale({4, 2, 1});
  wall->AddComponent<MeshFilter>()->mesh = Quad();
  MeshCollider* collider = wall->AddComponent<MeshCollider>();
  ASSERT_TRUE(collider->mesh());

  // Turned 90 degrees about y, the quad's x runs along world -z; it faces -x.
  struct Case {
    Vector2 local;  // a point on the quad in its own x, y
    int triangle;
  };
  for (const Case& c : {Case{{0.5f, -0.5f}, 0}, Case{{-0.5f, 0.5f}, 1}, Case{{-0.9f, -0.2f}, 1}}) {
    SCOPED_TRACE(testing::Message() << c.local.x << ", " << c.local.y);
    const Vector3 target = wall->transform()->TransformPoint(Vector3(c.local, 0));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray(target - Vector3(10, 0, 0), kRight), hit));
    EXPECT_EQ(hit.collider, collider);
    ExpectNear(hit.point, target);
    ExpectNear(hit.normal, {-1, 0, 0});
    EXPECT_EQ(hit.triangleIndex, c.triangle);
    const Vector2 uv = (c.local + Vector2(1)) * 0.5f;
    ExpectNear(hit.textureCoord, uv);
    ExpectNear(hit.textureCoord2, {0.5f + uv.x * 0.5f, uv.y});
  }
}

TEST_F(RaycastTest, AQuadLoadedFromAMeshFileGivesItsCoordinatesThroughTheFrameLoop) {
  useScratchResources_ = true;
  RestartEngine();
  WriteResource("Meshes/quad.mesh", R"({"vertices": [-1,-1,0, 1,-1,0, 1,1,0, -1,1,0],
    "uv": [0,0, 1,0, 1,1, 0,1], "uv2": [0,0, 0.25,0, 0.25,0.25, 0,0.25], "triangles": [0,2,1, 0,3,2]})");
  WriteResource("Wall.json", R"({"position": [0, 0, 4], "components": [
    {"type": "MeshFilter", "fields": {"mesh": "Meshes/quad"}}, {"type": "MeshCollider"}]})");
  ASSERT_TRUE(Instantiate("Wall"));
  Frames(2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0.5f, 0.8f, 0}, kForward), hit));
  EXPECT_EQ(hit.triangleIndex, 1);
  ExpectNear(hit.textureCoord, {0.75f, 0.9f});
  ExpectNear(hit.textureCoord2, {0.1875f, 0.225f});
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

TEST_F(RaycastTest, AMeshWithoutTrianglesOrWithBadIndicesCollidesWithNothing) {
  auto broken = Quad();
  broken->SetTriangles({0, 1, 7});
  GameObject* object = GameObject::Create("broken");
  object->transform()->SetPosition({0, 0, 5});
  object->AddComponent<MeshCollider>()->SetSharedMesh(broken);
  GameObject* empty = GameObject::Create("empty");
  empty->transform()->SetPosition({0, 0, 6});
  empty->AddComponent<MeshCollider>()->SetSharedMesh(std::make_shared<Mesh>());
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, kForward)));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "out of range"));
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "no triangles"));
}

TEST_F(RaycastTest, ATransformMovedByCodeIsSeenByTheNextQueryInTheSameFrame) {
  BoxCollider* box = Box("crate", {0, 0, 10});
  Frames(1);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward)));
  box->transform()->SetPosition({5, 0, 10});
  EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, kForward)));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({5, 0, 0}, kForward), hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // A parent's move carries its child's collider.
  GameObject* holder = GameObject::Create("holder");
  box->transform()->SetParent(holder->transform());
  holder->transform()->SetPosition({0, 3, 0});
  EXPECT_TRUE(Physics::Raycast(Ray({5, 3, 0}, kForward)));
  // And so does a new size.
  box->SetSize({1, 1, 5});
  ASSERT_TRUE(Physics::Raycast(Ray({5, 3, 0}, kForward), hit));
  EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
}

TEST_F(RaycastTest, EveryWayOfMovingAColliderIsSeenByTheNextQuery) {
  // Colliders standing still beside the one that moves.
  for (int i = 0; i < 8; ++i) Box("still", {30.0f + 2 * static_cast<float>(i), 0, 10});
  GameObject* grandparent = GameObject::Create("grandparent");
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetParent(grandparent->transform());
  BoxCollider* box = Box("crate", {0, 0, 10});
  box->transform()->SetParent(parent->transform());
  Frames(1);
  auto hitAt = [](float x) { return Physics::Raycast(Ray({x, 0, 0}, kForward)); };
  ASSERT_TRUE(hitAt(0));

  // Read back before the query: the read must not hide the move.
  box->transform()->SetPosition({2, 0, 10});
  EXPECT_EQ(box->transform()->position().x, 2);
  EXPECT_TRUE(hitAt(2));
  EXPECT_FALSE(hitAt(0));
  // Moved twice between queries, then by each ancestor in turn.
  box->transform()->SetLocalPosition({3, 0, 10});
  box->transform()->SetLocalPosition({4, 0, 10});
  EXPECT_TRUE(hitAt(4));
  parent->transform()->SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(hitAt(5));
  grandparent->transform()->SetLocalPosition({1, 0, 0});
  EXPECT_TRUE(hitAt(6));
  EXPECT_FALSE(hitAt(5));
  grandparent->transform()->SetLocalScale(Vector3(3));  // the crate now spans x 14.5 to 17.5
  EXPECT_TRUE(hitAt(17));
  EXPECT_FALSE(hitAt(6));

  // Moved while switched off, then switched on again.
  box->SetEnabled(false);
  box->transform()->SetPosition({-5, 0, 10});
  EXPECT_FALSE(hitAt(-5));
  box->SetEnabled(true);
  EXPECT_TRUE(hitAt(-5));

  // Of two colliders on one object, the one left still follows it.
  BoxCollider* second = box->gameObject()->AddComponent<BoxCollider>();
  second->SetCenter({0, 0, 10});  // 30 units further on, at the object's scale
  DestroyImmediate(box);
  second->transform()->SetPosition({-8, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({-8, 0, -50}, kForward), hit));
  EXPECT_EQ(hit.collider, second);
  EXPECT_NEAR(hit.point.z, 28.5f, 1e-3f);

  // Moved and gone before any query.
  BoxCollider* doomed = Box("doomed", {0, 0, 40});
  doomed->transform()->SetPosition({10, 0, 40});
  DestroyImmediate(doomed->gameObject());
  EXPECT_FALSE(hitAt(10));
  EXPECT_TRUE(hitAt(30));
}

}  // namespace
}  // namespace engine
