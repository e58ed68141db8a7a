/*
 * Drives a plain roamer over a flat navigation mesh and checks how it walks, feeds its animator
 * and leans with the ground. SetUp lays the mesh before each case, and Walker() then builds the
 * object on it. The cases give it a destination or tilt a collider under it, let frames run, and
 * read back its position, the completion count, the animator's parameters or the rotation of its
 * root node. The mesh is not a collider, so the tilt case adds its own ground.
 */
#include <glm/gtc/matrix_transform.hpp>

#include "combat/Roamer.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"
#include "shell/LiteFSMState.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

using engine::GameObject;
using engine::Vector3;
using testsupport::PlainRoamer;

namespace {

constexpr const char* kController = R"({
  "parameters": [{"name": "Speed", "type": "float"}, {"name": "RandomValue", "type": "int"}],
  "layers": [{"name": "Base", "states": [{"name": "spawn", "length": 1}, {"name": "idle", "length": 1, "loop": true}]}]
})";

class RoamerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::NavMeshGeometry floor;
    // Centred half a unit down and one unit high, so its top is at y = 0, where the walkers are
    // placed; it reaches 20 units each way.
    floor.AppendBox(Vector3(0, -0.5f, 0), Vector3(40, 1, 40), engine::Matrix4(1));
    engine::NavigationServer::Current().SetMesh(engine::NavMeshBuilder::Build(floor, {}, "test floor"));
  }

  // A walker on the floor with a model child, an agent and an animator.
  PlainRoamer* Walker(const Vector3& at) {
    GameObject* object = GameObject::Create("walker");
    object->transform()->SetPosition(at);
    GameObject* model = GameObject::Create("model");
    model->transform()->SetParent(object->transform(), false);
    model->transform()->SetLocalPosition({0, 0.5f, 0});
    object->AddComponent<engine::NavMeshAgent>()->speed = 2;
    object->AddComponent<engine::Animator>()->SetRuntimeAnimatorController(
        engine::AnimatorController::Parse(kController));
    // Added last, so the model, the agent and the animator are already in place when the roamer
    // sets itself up.
    return object->AddComponent<PlainRoamer>();
  }
};

TEST_F(RoamerTest, TheModelHangsUnderANewRootNodeKeepingItsPlace) {
  PlainRoamer* walker = Walker({3, 0, 1});
  engine::Transform* root = walker->rootNode();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->name(), "RootNode");
  EXPECT_EQ(root->parent(), walker->transform());
  // A single child shows that the model was moved under the new node, not left beside it.
  ASSERT_EQ(walker->transform()->childCount(), 1);
  ASSERT_EQ(root->childCount(), 1);
  EXPECT_EQ(root->GetChild(0)->position(), walker->transform()->position() + Vector3(0, 0.5f, 0));
}

TEST_F(RoamerTest, AWalkThroughWayPointsCompletesOnceAndStopMoveNeverCompletes) {
  PlainRoamer* walker = Walker({0, 0, 0});
  int completed = 0;
  walker->SetDestination(std::vector<Vector3>{{4, 0, 0}, {4, 0, 4}}, [&] { ++completed; });
  EXPECT_TRUE(walker->isMoving());
  // The path is 4 + 4 units, about 4 s at speed 2, so 8 s leaves ample time. Two way points must
  // still give one completion.
  Seconds(8);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(walker->isMoving());
  EXPECT_NEAR(glm::distance(walker->transform()->position(), Vector3(4, 0, 4)), 0, 0.3f);

  walker->SetDestination(Vector3(-4, 0, 4), [&] { ++completed; });
  Seconds(0.5f);
  walker->StopMove();
  EXPECT_FALSE(walker->isMoving());
  Seconds(6);
  EXPECT_EQ(completed, 1);
  // Unstopped, the 8 units to x = -4 would take about 4 s, well within the time given.
  EXPECT_GT(walker->transform()->position().x, -3);

  EXPECT_THROW(walker->SetDestination(std::vector<Vector3>{}, nullptr), std::invalid_argument);
}

TEST_F(RoamerTest, NoArrivalIsCheckedInTheFirstEightFrames) {
  PlainRoamer* walker = Walker({0, 0, 0});
  Frames(2);
  int completed = 0;
  // The destination is where it already stands, so an arrival check made at once would succeed;
  // the callback must still wait.
  walker->SetDestination(walker->transform()->position(), [&] { ++completed; });
  Frames(8);
  EXPECT_EQ(completed, 0);
  Seconds(1);
  EXPECT_EQ(completed, 1);
}

TEST_F(RoamerTest, SpeedIsTheSquaredVelocityAndRandomValueIsDrawnEveryFrame) {
  PlainRoamer* walker = Walker({-10, 0, 0});
  int updates = 0;
  walker->liteFSM().Add("walk", nullptr, [&](LiteFSMState&) { ++updates; }, nullptr);
  walker->liteFSM().SetNextState("walk");
  walker->SetDestination(Vector3(10, 0, 0), nullptr);
  Seconds(3);  // at full speed by now
  engine::Animator* animator = walker->animator();
  // The agent moves at 2, and the parameter holds the square, 4. After 3 s it has covered at most
  // 6 of its 20 units, so it is still walking.
  EXPECT_NEAR(animator->GetFloat("Speed"), 4, 0.05f);
  EXPECT_GT(updates, 100);
  bool varied = false;
  const int first = animator->GetInteger("RandomValue");
  // Twenty further draws, since a single one may well repeat the first value.
  for (int i = 0; i < 20; ++i) {
    Frames(1);
    const int value = animator->GetInteger("RandomValue");
    EXPECT_GE(value, 0);
    EXPECT_LT(value, 100);
    varied = varied || value != first;
  }
  EXPECT_TRUE(varied);

  walker->Play();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("idle"));
}

TEST_F(RoamerTest, TheModelStaysUprightOnFlatGroundAndLeansOnASlope) {
  GameObject* ground = GameObject::Create("ground");
  ground->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
  ground->transform()->SetPosition({0, -0.5f, 0});
  PlainRoamer* walker = Walker({0, 0, 0});
  walker->agent()->SetEnabled(false);  // stands where it is put
  Seconds(1);
  EXPECT_NEAR(engine::AngleBetween(walker->rootNode()->localRotation(), engine::IdentityRotation()), 0, 0.01f);

  ground->transform()->SetEulerAngles({0, 0, 20});  // tilts about the forward axis
  Seconds(1);
  const Vector3 up = walker->rootNode()->up();
  // The angle between the node's up and the world's is the slope itself. Turning up by 20 degrees
  // about the forward axis gives an x of -sin 20, about -0.34, hence the negative sign below.
  EXPECT_NEAR(glm::degrees(std::acos(glm::dot(up, engine::kUp))), 20, 0.5f);
  EXPECT_LT(up.x, 0);  // leans the way the ground's normal does

  walker->enableDynamicTilt = false;
  // Straightened by hand while the ground is still at 20 degrees: if tilting were still on, the
  // node would lean again.
  walker->rootNode()->SetLocalRotation(engine::IdentityRotation());
  Seconds(0.5f);
  EXPECT_EQ(walker->rootNode()->localRotation(), engine::IdentityRotation());
}

}  // namespace
