/*
 * Drops, slides and destroys colliders in a running engine and checks which contact and trigger
 * callbacks arrive, how often and in what order. Recorder components on different objects write to
 * one static list, so the order between objects can be read from it. ContactTest points that list
 * at its own member and resets the rest of the static state before each test. The tests place
 * their objects first and then let simulated time pass, as the callbacks come out of the stepping.
 */
#include <string>
#include <vector>

#include <fmt/format.h>

#include "PhysicsFixture.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
namespace {

// Writes every contact callback it gets into a shared list.
class Recorder : public Behaviour {
 public:
  // Points into the running fixture, so a Recorder may only get callbacks after SetUp has set it;
  // Note does not check for null.
  static inline std::vector<std::string>* events = nullptr;
  static inline std::vector<Collision> collisions;
  // Latches to false: one callback outside the fixed step keeps it false until the next SetUp.
  static inline bool allInFixedStep = true;

  void OnCollisionEnter(const Collision& c) override {
    Note("collision", c.gameObject()->name());
    collisions.push_back(c);
  }
  void OnTriggerEnter(Collider* other) override { Note("enter", other->name()); }
  void OnTriggerExit(Collider* other) override { Note("exit", other->name()); }

 private:
  void Note(const char* what, const std::string& other) {
    events->push_back(fmt::format("{} {} {}", name(), what, other));
    allInFixedStep = allInFixedStep && Engine::Current().clocks().inFixedStep;
  }
};

class ContactTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Recorder::events = &events;
    Recorder::collisions.clear();
    Recorder::allInFixedStep = true;
  }
  void TearDown() override {
    // The base teardown goes first, while the events member is still alive for any callback it
    // sets off. The copied collisions are static and would otherwise last into the next test.
    PhysicsTest::TearDown();
    Recorder::collisions.clear();
  }

  // A ball of radius 0.5 with a rigid body, 3 m above the top of the ground.
  Rigidbody* DropBallOnGround() {
    // Centre -0.5 and height 1 put the top at y = 0, so a ball of radius 0.5 rests at y = 0.5.
    BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
    ground->gameObject()->AddComponent<Recorder>();
    SphereCollider* ball = Sphere("ball", {0, 3.5f, 0});
    ball->gameObject()->AddComponent<Recorder>();
    return ball->gameObject()->AddComponent<Rigidbody>();
  }

  std::vector<std::string> events;
};

TEST_F(ContactTest, ABallFallsOntoTheGroundAndBothAreToldOnceInTheFixedStep) {
  Rigidbody* ball = DropBallOnGround();
  // A 3 m fall takes sqrt(2 * 3 / 9.81) = 0.78 s. After 0.5 s the ball has dropped about 1.2 m and
  // touches nothing yet.
  Seconds(0.5f);
  EXPECT_TRUE(events.empty());
  EXPECT_LT(ball->transform()->position().y, 3.5f);
  Seconds(2);
  // The ground was made first, so it hears first.
  EXPECT_EQ(events, (std::vector<std::string>{"ground collision ball", "ball collision ground"}));
  EXPECT_TRUE(Recorder::allInFixedStep);
  ASSERT_EQ(Recorder::collisions.size(), 2u);
  // Collisions are stored in the same order as the events, so index 0 is the ground's and index 1
  // the ball's. Each normal points towards the object that was told, and the velocity is the other
  // side's relative to it, hence +7.7 for a falling ball.
  const Collision& forBall = Recorder::collisions[1];
  ASSERT_FALSE(forBall.contacts.empty());
  ExpectNear(forBall.contacts[0].normal, {0, 1, 0}, 0.01f);
  EXPECT_NEAR(forBall.contacts[0].point.y, 0, 0.05f);
  EXPECT_EQ(forBall.contacts[0].thisCollider->name(), "ball");
  // It met the ground at about sqrt(2 g h) = 7.7 m/s, coming down.
  EXPECT_NEAR(forBall.relativeVelocity.y, 7.7f, 0.5f);
  ExpectNear(Recorder::collisions[0].contacts[0].normal, {0, -1, 0}, 0.01f);
  // It rests on the ground.
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
}

TEST_F(ContactTest, IgnoredLayersPassThroughEachOtherWithoutCallbacks) {
  Rigidbody* ball = DropBallOnGround();
  ball->gameObject()->SetLayer(8);
  GameObject::Find("ground")->SetLayer(9);
  // Set as (9, 8) and read back as (8, 9): the order of the pair must not matter.
  Physics::IgnoreLayerCollision(9, 8);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(8, 9));
  Seconds(2);
  EXPECT_TRUE(events.empty());
  EXPECT_LT(ball->transform()->position().y, -2);
}

TEST_F(ContactTest, AnObjectMovedToAnIgnoredLayerInPlayStopsColliding) {
  Physics::IgnoreLayerCollision(8, 0);
  BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  Rigidbody* ball = Sphere("ball", {0, 0.6f, 0})->gameObject()->AddComponent<Rigidbody>();
  Seconds(1);
  EXPECT_NEAR(ball->transform()->position().y, 0.5f, 0.05f);
  // The ball already rests on the ground here, so the new layer has to end a contact that exists,
  // not just prevent a new one.
  ball->gameObject()->SetLayer(8);
  Seconds(1);
  EXPECT_LT(ball->transform()->position().y, -1);
  EXPECT_TRUE(ground->enabled());
}

TEST_F(ContactTest, AKinematicBodyMovedThroughATriggerEntersAndExitsOnce) {
  BoxCollider* zone = Box("zone", {0, 0, 5}, {2, 2, 2});
  zone->SetIsTrigger(true);
  zone->gameObject()->AddComponent<Recorder>();
  SphereCollider* walker = Sphere("walker", {0, 0, 0});
  walker->gameObject()->AddComponent<Recorder>();
  walker->gameObject()->AddComponent<Rigidbody>()->SetIsKinematic(true);
  // The zone covers z 4 to 6, so with its radius of 0.5 the walker overlaps it from z 3.5 to 6.5.
  // That spans about a dozen of these moves, yet gives a single enter, and the walk ends well
  // clear at z = 10.
  for (int i = 0; i < 40; ++i) {
    walker->transform()->Translate({0, 0, 0.25f});
    Frames(2);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"zone enter walker", "walker enter zone", "zone exit walker",
                                              "walker exit zone"}));
  EXPECT_TRUE(Recorder::allInFixedStep);
}

TEST_F(ContactTest, AFallingBodyPassesThroughATriggerAndLeavingTheWorldEndsTheOverlap) {
  // The ball touches the zone after falling 2 m (0.64 s) and would leave it after 4 m (0.90 s), so
  // 0.85 s falls between the two.
  BoxCollider* zone = Box("zone", {0, 0, 0}, {4, 1, 4});
  zone->SetIsTrigger(true);
  zone->gameObject()->AddComponent<Recorder>();
  SphereCollider* ball = Sphere("ball", {0, 3, 0});
  Rigidbody* body = ball->gameObject()->AddComponent<Rigidbody>();
  Seconds(0.85f);  // inside the zone
  EXPECT_EQ(events, std::vector<std::string>{"zone enter ball"});
  ball->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(events, (std::vector<std::string>{"zone enter ball", "zone exit ball"}));
  ball->SetEnabled(true);
  Seconds(2);
  EXPECT_LT(body->transform()->position().y, -3);  // a trigger does not hold it up
}

TEST_F(ContactTest, ACallbackMayDestroyWhatItTouched) {
  // Destroying the other side at once must not disturb the delivery.
  struct Crusher : Behaviour {
    void OnCollisionEnter(const Collision& c) override { DestroyImmediate(c.gameObject()); }
  };
  BoxCollider* ground = Box("ground", {0, -0.5f, 0}, {20, 1, 20});
  ground->gameObject()->AddComponent<Crusher>();
  SphereCollider* ball = Sphere("ball", {0, 1, 0});
  ball->gameObject()->AddComponent<Rigidbody>();
  ball->gameObject()->AddComponent<Recorder>();
  // The raw pointers dangle once the ball is destroyed, while the Ref can still be tested. The
  // ground was made first and is told first, so the ball is gone before its own Recorder could
  // note anything.
  Ref<GameObject> ballRef(ball->gameObject());
  Seconds(1);
  EXPECT_FALSE(ballRef);
  EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
