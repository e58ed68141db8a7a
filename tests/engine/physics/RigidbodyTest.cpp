/*
 * Steps rigid bodies through simulated time and compares their motion with values worked out by
 * hand. The first tests cover forces, kinematic pushing, fast bodies and sleep; the later ones
 * cover how colliders find their body, what happens to shapes that cannot be made, and fields read
 * from templates. Bodies mostly come from Ball, and tests change them through the Rigidbody or the
 * transform between steps. A fixed step is 0.02 s, which the expected numbers depend on.
 */
#include <functional>
#include <limits>
#include <vector>

#include "PhysicsFixture.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

using RigidbodyTest = PhysicsTest;

// Like the fixture's Sphere, but returns the body. The collider is added first, so the body has
// its shape from the start.
Rigidbody* Ball(const std::string& name, const Vector3& position, float radius = 0.5f) {
  GameObject* object = GameObject::Create(name);
  object->transform()->SetPosition(position);
  object->AddComponent<SphereCollider>()->SetRadius(radius);
  return object->AddComponent<Rigidbody>();
}

// The balls stand 10 m apart so that none touches another, and each shows one effect alone.
TEST_F(RigidbodyTest, GravityDragAndForcesActOverTheFixedSteps) {
  Rigidbody* falling = Ball("falling", {0, 100, 0});
  Rigidbody* floating = Ball("floating", {10, 100, 0});
  floating->SetUseGravity(false);
  Rigidbody* dragged = Ball("dragged", {20, 100, 0});
  dragged->SetUseGravity(false);
  dragged->SetDrag(1);
  dragged->SetVelocity({0, 0, 10});
  Rigidbody* pushed = Ball("pushed", {30, 100, 0});
  pushed->SetUseGravity(false);
  pushed->SetMass(2);
  // An impulse is divided by the mass, 4 / 2 = 2 m/s, and must show in the velocity before any
  // step runs.
  pushed->AddForce({4, 0, 0}, ForceMode::Impulse);  // 2 m/s at once
  EXPECT_EQ(pushed->velocity(), Vector3(2, 0, 0));
  Rigidbody* spun = Ball("spun", {40, 100, 0});
  spun->SetUseGravity(false);
  spun->SetAngularDrag(0);
  // VelocityChange leaves out mass and inertia, so this is 5 rad/s straight away. With no angular
  // drag it turns 5 rad in the second, read back as 286.5 degrees and not as -73.5.
  spun->AddTorque({0, 5, 0}, ForceMode::VelocityChange);

  Seconds(1);  // 50 fixed steps
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
  // Summing 50 separate steps gives 4.81 or 5.00 m, depending on whether position or velocity is
  // advanced first, against the exact 4.905. The tolerance of 0.2 allows either.
  EXPECT_NEAR(falling->transform()->position().y, 100 - 9.81f / 2, 0.2f);
  EXPECT_EQ(floating->transform()->position(), Vector3(10, 100, 0));
  // (1 - 0.02)^50 of the speed is left.
  EXPECT_NEAR(dragged->velocity().z, 10 * std::pow(0.98f, 50.0f), 0.01f);
  EXPECT_NEAR(pushed->transform()->position().x, 32, 0.01f);
  EXPECT_NEAR(spun->angularVelocity().y, 5, 0.01f);
  EXPECT_NEAR(spun->transform()->eulerAngles().y, glm::degrees(5.0f), 1.0f);

  // A steady force of m * g holds a body against gravity.
  Rigidbody* held = Ball("held", {50, 100, 0});
  // The force is given again before each step because it acts for one step only. In Acceleration
  // mode the mass is left out, so 9.81 cancels gravity for a body of any mass.
  for (int i = 0; i < 50; ++i) {
    held->AddForce({0, 9.81f, 0}, ForceMode::Acceleration);
    engine().Step(0.02f);
  }
  EXPECT_NEAR(held->transform()->position().y, 100, 0.01f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  Box("floor", {0, -0.5f, 0}, {40, 1, 40});
  Rigidbody* ball = Ball("ball", {0, 0.5f, 0});
  GameObject* pusher = GameObject::Create("pusher");
  pusher->transform()->SetPosition({-3, 0.5f, 0});
  pusher->AddComponent<BoxCollider>();
  Rigidbody* kinematic = pusher->AddComponent<Rigidbody>();
  kinematic->SetIsKinematic(true);
  // The pusher goes from x = -3 to 2 in steps of 0.05, past the ball's start at 0, so the ball can
  // only end beyond 1.5 by being pushed.
  for (int i = 0; i < 100; ++i) {
    pusher->transform()->Translate({0.05f, 0, 0});
    Frames(1);
  }
  EXPECT_NEAR(pusher->transform()->position().y, 0.5f, 1e-4f);  // no gravity on it
  EXPECT_GT(ball->transform()->position().x, 1.5f);
}

TEST_F(RigidbodyTest, ABodyMovedByCodeIsPutThereAndAFastOneWithContinuousDetectionHitsAThinWall) {
  Rigidbody* ball = Ball("ball", {0, 0, 0}, 0.05f);
  ball->SetUseGravity(false);
  // These frames put the body into the simulation first, so the new position below is a move of a
  // live body and not its starting place.
  Frames(2);
  ball->transform()->SetPosition({0, 0, -5});
  // The first step goes from z = -5 to 1 and never overlaps the wall, which is 0.05 thick at z =
  // 0.
  ball->SetVelocity({0, 0, 300});  // 6 m a step
  Box("wall", {0, 0, 0}, {4, 4, 0.05f});
  Seconds(0.1f);
  EXPECT_GT(ball->transform()->position().z, 5);  // discrete steps jump the wall

  // The same shot again from the same place; only the detection mode differs.
  ball->SetCollisionDetectionMode(CollisionDetectionMode::Continuous);
  ball->transform()->SetPosition({0, 0, -5});
  ball->SetVelocity({0, 0, 300});
  Seconds(0.1f);
  EXPECT_LT(ball->transform()->position().z, 0);
}

TEST_F(RigidbodyTest, ABodyAsleepOnAColliderFallsWhenItMovesOrGoes) {
  BoxCollider* shelf = Box("shelf", {0, -0.5f, 0}, {2, 1, 2});
  Rigidbody* resting = Ball("resting", {0, 0.5f, 0});
  BoxCollider* table = Box("table", {10, -0.5f, 0}, {2, 1, 2});
  Rigidbody* other = Ball("other", {10, 0.5f, 0});
  Seconds(4);  // long enough to fall asleep
  EXPECT_NEAR(resting->transform()->position().y, 0.5f, 0.05f);
  // A sleeping body is not simulated until something wakes it, so losing its support must do that.
  // One support is switched off, the other slides 5 m aside to cover x 14 to 16, away from the
  // ball at 10.
  shelf->SetEnabled(false);
  table->transform()->Translate({5, 0, 0});
  Seconds(1);
  EXPECT_LT(resting->transform()->position().y, -2);
  EXPECT_LT(other->transform()->position().y, -2);
}

TEST_F(RigidbodyTest, AColliderFindsTheBodyOnItsParentAfterOthersCameAndWent) {
  GameObject* cart = GameObject::Create("cart");
  GameObject* wheel = GameObject::Create("wheel");
  wheel->transform()->SetParent(cart->transform());
  auto* box = wheel->AddComponent<BoxCollider>();
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  // A body that comes and goes on an unrelated object must not change what the wheel's collider
  // finds.
  DestroyImmediate(GameObject::Create("other")->AddComponent<Rigidbody>());
  Frames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  auto* body = cart->AddComponent<Rigidbody>();
  // A disabled body still counts as attached, and it is found on the parent with no frame run in
  // between.
  body->SetEnabled(false);
  EXPECT_EQ(box->attachedRigidbody(), body);
  DestroyImmediate(body);
  Frames(1);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
}

// A collider that cannot be made, alone or as a body's shape, stays out of
// the world with one error naming its object, while the rest steps on.
TEST_F(RigidbodyTest, AColliderThatCannotBeMadeStaysOutWithOneErrorAndTheWorldStepsOn) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  // Which body the spoiled object gets; none leaves a collider without a Rigidbody.
  enum class Body { none, kinematic, dynamic };
  struct Case {
    const char* name;
    Body body;
    std::function<void(GameObject*)> spoil;  // before the first step
    // Empty for most cases. It is tested before the call, since calling an empty std::function
    // throws.
    std::function<void(GameObject*)> spoilLater;  // after the body has stepped
  };
  // Returns a function holding its own share of the mesh, so the mesh lives as long as the case
  // does. A null mesh stands for a collider that was never given one.
  const auto meshOf = [](std::shared_ptr<Mesh> mesh) {
    return [mesh](GameObject* object) { object->AddComponent<MeshCollider>()->SetSharedMesh(mesh); };
  };
  auto badIndices = Quad();
  // The quad has four vertices, 0 to 3, so index 7 is out of range.
  badIndices->SetTriangles({0, 1, 7});
  const auto sphere = [](GameObject* object) { object->AddComponent<SphereCollider>(); };
  // Scale and size are each finite, but 1e38 * 10 is beyond the largest float, about 3.4e38, and
  // becomes infinite.
  const auto scaled = [](float scale) {
    return [scale](GameObject* object) {
      object->transform()->SetLocalScale(Vector3(scale));
      object->AddComponent<BoxCollider>()->SetSize(Vector3(10));
    };
  };
  const std::vector<Case> cases{
      {"noMesh", Body::none, meshOf(nullptr), {}},
      {"noMeshKinematic", Body::kinematic, meshOf(nullptr), {}},
      {"badMesh", Body::kinematic, meshOf(badIndices), {}},
      {"noMeshDynamic", Body::dynamic, meshOf(nullptr), {}},
      {"hugeScale", Body::dynamic, scaled(1e38f), {}},
      {"hugeScaleStatic", Body::none, scaled(1e38f), {}},
      {"nanLater", Body::dynamic, sphere, [](GameObject* o) { o->transform()->SetPosition({nan, 0, 0}); }},
      {"hugeLater", Body::kinematic, sphere, [](GameObject* o) { o->transform()->SetLocalScale(Vector3(1e38f)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The restart comes before anything is created, so each case has a world of its own.
    RestartEngine();
    Rigidbody* ball = Ball("ball", {0, 10, 0});
    GameObject* broken = GameObject::Create(c.name);
    broken->transform()->SetPosition({0, 0, 20});
    c.spoil(broken);
    // Added after the spoiled collider, so the body meets the bad shape when it is first set up.
    if (c.body != Body::none) broken->AddComponent<Rigidbody>()->SetIsKinematic(c.body == Body::kinematic);
    Frames(3);
    if (c.spoilLater) c.spoilLater(broken);
    Seconds(1);
    // Falling freely for a second takes the ball from 10 to about 5.1, so staying above 6 would
    // mean the stepping had stopped.
    EXPECT_LT(ball->transform()->position().y, 6);  // the world stepped on
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, kForward)));
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 20}, 1).empty());
    int errors = 0;
    // The quotes matter: noMesh is also the start of noMeshKinematic. Exactly one match means the
    // failure was reported, and not again on each of the many steps.
    for (const LogLine& line : log_->lines())
      if (line.level == LogLevel::Error && line.text.find(std::string("'") + c.name + "'") != std::string::npos)
        ++errors;
    EXPECT_EQ(errors, 1);
  }
}

TEST_F(RigidbodyTest, AuthoredFieldsReadFromATemplate) {
  useScratchResources_ = true;
  // The flag is set before the restart, and both files are written before Instantiate asks for
  // them by name without the extension.
  RestartEngine();
  WriteResource("Crate.json", R"({"layer": 10, "components": [
    {"type": "BoxCollider", "fields": {"center": [0, 1, 0], "size": [2, 2, 2], "isTrigger": true}},
    {"type": "Rigidbody", "fields": {"mass": 3, "useGravity": false, "drag": 0.5, "angularDrag": 0.2,
                                     "isKinematic": true, "collisionDetectionMode": "Continuous"}}]})");
  WriteResource("Pill.json", R"({"components": [
    {"type": "CapsuleCollider", "fields": {"radius": 0.25, "height": 3, "direction": 2}},
    {"type": "SphereCollider", "fields": {"radius": 2, "center": [1, 0, 0], "enabled": false}}]})");
  GameObject* crate = Instantiate("Crate");
  ASSERT_TRUE(crate);
  auto* box = crate->GetComponent<BoxCollider>();
  EXPECT_EQ(box->center(), Vector3(0, 1, 0));
  EXPECT_EQ(box->size(), Vector3(2));
  EXPECT_TRUE(box->isTrigger());
  auto* body = crate->GetComponent<Rigidbody>();
  EXPECT_EQ(body->mass(), 3);
  EXPECT_FALSE(body->useGravity());
  EXPECT_EQ(body->drag(), 0.5f);
  EXPECT_EQ(body->angularDrag(), 0.2f);
  EXPECT_TRUE(body->isKinematic());
  EXPECT_EQ(body->collisionDetectionMode(), CollisionDetectionMode::Continuous);
  EXPECT_EQ(box->attachedRigidbody(), body);
  // The crate is at the origin, so the bounds are centred on the collider's own offset.
  ExpectNear(box->bounds().center, {0, 1, 0});

  GameObject* pill = Instantiate("Pill");
  ASSERT_TRUE(pill);
  pill->transform()->SetPosition({0, 20, 0});
  RaycastHit hit;
  // The capsule's tip is at z = -1.5, 3.5 from the ray's start. The disabled sphere, were it in
  // the world, would be hit sooner, at -sqrt(4 - 1) = -1.73, so the distance also shows that
  // "enabled": false was obeyed.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 20, -5}, kForward), hit));
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);  // the capsule lies along z, 1.5 m each way
  EXPECT_FALSE(pill->GetComponent<SphereCollider>()->enabled());
  EXPECT_EQ(log_->Count(LogLevel::Error), 0);
}

}  // namespace
}  // namespace engine
