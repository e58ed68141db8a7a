/*
 * Places colliders and asks the static Physics queries what they find: rays, lines, and sphere or
 * box overlaps. Answers are compared as collider pointers, so both the choice and the order of the
 * results count. Almost nothing here steps the engine; queries follow directly on the changes,
 * which must therefore show without a frame in between. The one frame that is run completes a
 * deferred destroy.
 */
#include <array>
#include <limits>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

using QueryTest = PhysicsTest;

TEST_F(QueryTest, TriggersAreIgnoredUnlessTheCallAsksForThem) {
  BoxCollider* zone = Box("zone", {0, 0, 5});
  zone->SetIsTrigger(true);
  BoxCollider* wall = Box("wall", {0, 0, 10});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit));
  EXPECT_EQ(hit.collider, wall);
  // The distance and layers are spelled out only to reach the last argument. With triggers
  // included, the zone at z = 5 hides the wall at z = 10.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit, Physics::Infinity, Physics::DefaultRaycastLayers,
                               QueryTriggerInteraction::Collide));
  EXPECT_EQ(hit.collider, zone);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1), std::vector<Collider*>{});
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 5}, 1, Physics::AllLayers, QueryTriggerInteraction::Collide),
            std::vector<Collider*>{zone});
}

TEST_F(QueryTest, LayerMasksPickTheLayersAQuerySees) {
  BoxCollider* monster = Box("monster", {0, 0, 5}, Vector3(1), 8);
  BoxCollider* player = Box("player", {0, 0, 10}, Vector3(1), 9);
  BoxCollider* ignored = Box("ignored", {0, 0, 3}, Vector3(1), 2);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit));  // the default skips "Ignore Raycast"
  EXPECT_EQ(hit.collider, monster);
  // A mask has one bit per layer, so 1 << 9 sees layer 9 alone and the ray goes through both
  // nearer boxes.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit, 100, 1 << 9));
  EXPECT_EQ(hit.collider, player);
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, kForward), hit, 100, Physics::AllLayers));
  EXPECT_EQ(hit.collider, ignored);
  // The line crosses all three boxes, but none of them is on layer 11.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, 1 << 11));
  // The sizes are half extents: 7.5 plus or minus 3 covers z 4.5 to 10.5, which takes in monster
  // and player but not the box at z = 3. The two are equally far from the centre, so once both
  // match the mask they come in creation order.
  EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, {1, 1, 3}, IdentityRotation(), 1 << 8), std::vector<Collider*>{monster});
  // Changing an object's layer takes effect at once.
  player->gameObject()->SetLayer(8);
  EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, {1, 1, 3}, IdentityRotation(), 1 << 8),
            (std::vector<Collider*>{monster, player}));
}

TEST_F(QueryTest, ResultsComeNearestFirstThenInCreationOrderAndNonAllocKeepsTheNearest) {
  // Made far to near, and two at the same distance.
  BoxCollider* far = Box("far", {0, 0, 30});
  BoxCollider* tieFirst = Box("tieFirst", {0, 0, 20});
  BoxCollider* tieSecond = Box("tieSecond", {0, 0, 20});
  BoxCollider* near = Box("near", {0, 0, 10});
  const std::vector<RaycastHit> all = Physics::RaycastAll(Ray({0, 0, 0}, kForward));
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].collider, near);
  EXPECT_EQ(all[1].collider, tieFirst);
  EXPECT_EQ(all[2].collider, tieSecond);
  EXPECT_EQ(all[3].collider, far);
  RaycastHit hit;
  // Starting at z = 15 leaves the near box behind the ray, and the tie at z = 20 goes to the box
  // made first.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 15}, kForward), hit));
  EXPECT_EQ(hit.collider, tieFirst);

  std::array<RaycastHit, 2> two;
  ASSERT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, kForward), two), 2);
  EXPECT_EQ(two[0].collider, near);
  EXPECT_EQ(two[1].collider, tieFirst);
  // A length of 15 reaches the face at 9.5 but not those at 19.5, so only one of the two slots is
  // filled.
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, kForward), two, 15), 1);
  EXPECT_EQ(Physics::RaycastNonAlloc(Ray({0, 0, 0}, kForward), std::span<RaycastHit>()), 0);

  std::array<Collider*, 3> three{};
  // The sphere covers z 1 to 41 and touches all four boxes. The count returned is what was
  // written, not what was found.
  ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 21}, 20, three), 3);
  EXPECT_EQ(three[0], tieFirst);
  EXPECT_EQ(three[1], tieSecond);
  EXPECT_TRUE(three[2] == near || three[2] == far);  // both 10 from the centre
  EXPECT_EQ(three[2], near->creationOrder() < far->creationOrder() ? near : far);
}

TEST_F(QueryTest, LinecastsStopAtTheirEndAndOverlapsTouchEachShape) {
  Box("wall", {0, 0, 10}, {4, 4, 1});
  SphereCollider* ball = Sphere("ball", {10, 0, 0}, 1);
  GameObject* pole = GameObject::Create("pole");
  pole->transform()->SetPosition({-10, 0, 0});
  CapsuleCollider* capsule = pole->AddComponent<CapsuleCollider>();
  capsule->SetRadius(0.5f);
  capsule->SetHeight(4);

  RaycastHit hit;
  // The wall's near face is at 10 - 0.5 = 9.5, so a line to 9.4 falls short and one to 9.6 reaches
  // it.
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 9.4f}));
  ASSERT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 9.6f}, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
  // A line of no length has no direction and hits nothing.
  EXPECT_FALSE(Physics::Linecast({1, 1, 1}, {1, 1, 1}));

  struct Case {
    Vector3 center;
    float radius;
    Collider* expected;  // none: nothing
  };
  // The ball's top is at y = 1: from 2.9 a radius of 2 reaches down to 0.9 and touches, from 3.1
  // only to 1.1. The small sphere at the ball's centre shows that shapes count as solid. The
  // capsule ends at y = 2, half its height of 4, and its side is 0.5 from its axis.
  for (const Case& c : {Case{{10, 2.9f, 0}, 2, ball}, Case{{10, 3.1f, 0}, 2, nullptr}, Case{{10, 0, 0}, 0.1f, ball},
                        Case{{-10, 2.4f, 0}, 0.5f, capsule}, Case{{-10, 2.6f, 0}, 0.5f, nullptr},
                        Case{{-9, 0, 0}, 0.55f, capsule}}) {
    SCOPED_TRACE(testing::Message() << c.center.x << " " << c.center.y << " r " << c.radius);
    EXPECT_EQ(Physics::OverlapSphere(c.center, c.radius),
              c.expected ? std::vector<Collider*>{c.expected} : std::vector<Collider*>{});
  }
  // A box turned 45 degrees reaches the ball with its corner only.
  const Quaternion turned = EulerToQuaternion({0, 0, 45});
  // Turned, the corner reaches sqrt(2) = 1.41 down, to y = 0.89, below the ball's top at 1.
  // Unturned, the flat side stops at 1.3 and misses; from 1.9 it gets to 0.9.
  EXPECT_EQ(Physics::OverlapBox({10, 2.3f, 0}, {1, 1, 1}, turned), std::vector<Collider*>{ball});
  EXPECT_EQ(Physics::OverlapBox({10, 2.3f, 0}, {1, 1, 1}), std::vector<Collider*>{});
  EXPECT_EQ(Physics::OverlapBox({10, 1.9f, 0}, {1, 1, 1}), std::vector<Collider*>{ball});
}

TEST_F(QueryTest, CollidersComeAndGoWithTheirObjectsAndTheirEnabledFlag) {
  BoxCollider* box = Box("crate", {0, 0, 10});
  const Ray ray({0, 0, 0}, kForward);
  ASSERT_TRUE(Physics::Raycast(ray));
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  box->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(ray));
  box->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray));
  box->gameObject()->SetActive(true);
  EXPECT_TRUE(Physics::Raycast(ray));
  // A destroy asked for keeps it findable until the end of the frame.
  Destroy(box->gameObject());
  EXPECT_TRUE(Physics::Raycast(ray));
  Frames(1);
  EXPECT_FALSE(Physics::Raycast(ray));
  BoxCollider* other = Box("other", {0, 0, 10});
  // Destroys the collider alone, at once; its object stays.
  DestroyImmediate(other);
  EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(QueryTest, PlacementsAndQueriesThatAreNotNumbersFindNothingAndBreakNothing) {
  constexpr float nan = std::numeric_limits<float>::quiet_NaN();
  BoxCollider* box = Box("crate", {0, 0, 10});
  const Ray ray({0, 0, 0}, kForward);
  // A position that is not finite takes the collider out of the queries and logs an error. A
  // finite one brings it back with no other call.
  box->transform()->SetPosition({nan, 0, 10});
  EXPECT_FALSE(Physics::Raycast(ray));
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "not finite"));
  box->transform()->SetPosition({0, 0, 10});
  EXPECT_TRUE(Physics::Raycast(ray));

  EXPECT_FALSE(Physics::Raycast(Ray({nan, 0, 0}, kForward)));
  EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, nan, 20}));
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, nan}, 1).empty());
  EXPECT_TRUE(Physics::OverlapSphere({0, 0, 10}, nan).empty());
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 10}, {1, nan, 1}).empty());
  // A quaternion of length zero is no rotation, so it is turned down like the NaN inputs.
  EXPECT_TRUE(Physics::OverlapBox({0, 0, 10}, {1, 1, 1}, Quaternion(0, 0, 0, 0)).empty());
  // The same overlap with valid input finds the crate, so the empty results above come from the
  // bad values.
  EXPECT_EQ(Physics::OverlapBox({0, 0, 10}, {1, 1, 1}), std::vector<Collider*>{box});
}

}  // namespace
}  // namespace engine
