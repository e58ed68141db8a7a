// The scripted player aims only at what a person could see: on the screen
// and not hidden behind the level's walls, whatever lies nearer; with
// nothing in sight it waits, lifts the finger and sweeps the view one way,
// then the other, until something comes into view; a closed trap with a
// monster over it is shot before the monster. A level of the test's
// own is played in the game scene, at several frame rates.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "app/ScriptedAim.h"
#include "app/ScriptedFinger.h"
#include "combat/Entity.h"
#include "combat/InteractiveManhole.h"
#include "combat/TargetFollowing.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "shell/TovUtils.h"
#include "tests/level/GameSceneFixture.h"

namespace apptest {
namespace {

using engine::Vector3;

// Flat ground, a wall left of the way ahead, and one stage that waits.
constexpr const char* kMap = R"({"name": "Level01",
  "components": [{"type": "NavMeshSurface", "fields": {"layerMask": 1, "settings": {"agentRadius": 0.4}}}],
  "children": [
    {"name": "ground", "position": [0, -0.1, 10],
     "components": [{"type": "BoxCollider", "fields": {"size": [40, 0.2, 40]}}]},
    {"name": "wall", "position": [-1.5, 1.5, 2.5],
     "components": [{"type": "BoxCollider", "fields": {"size": [3, 3, 0.4]}}]},
    {"name": "stage0", "components": [{"type": "BehaviorWorkflow.KeyPoint"}], "children": [
      {"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": 1000}}]}]}]})";

// A monster that stands still and never dies.
class Dummy final : public Entity {
 public:
  Type type() const override { return Type::monster; }
};

// Where the monsters stand, around the hero at the stage: behind the wall,
// nearest; off the left of the screen; in the open ahead, farthest; and just
// off the right of the screen, where a sweep brings it into view.
const Vector3 kHidden{-1.5f, 0.5f, 4.3f};
const Vector3 kOffScreen{-5, 0.5f, -3};
const Vector3 kInOpen{1.5f, 0.5f, 6.5f};
const Vector3 kBeside{5, 0.5f, 8};

class ScriptedAimTest : public GameSceneFixture, public ::testing::WithParamInterface<float> {
 protected:
  ScriptedAimTest() : GameSceneFixture(kMap) {}

  void SetUp() override {
    GameSceneFixture::SetUp();
    TapScreen();  // the level runs
    Seconds(1);   // the camera has settled on the stage
  }

  Dummy* Monster(const std::string& name, const Vector3& at) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->transform()->SetPosition(at);
    object->AddComponent<engine::BoxCollider>()->SetSize({0.8f, 1, 0.8f});
    auto* monster = object->AddComponent<Dummy>();
    monster->SetHp(1000000);
    return monster;
  }
  engine::Camera& camera() const { return *engine::Camera::main(); }
  Vector3 Viewport(const Entity& entity) const {
    return camera().WorldToViewportPoint(entity.transform()->position());
  }
  static bool OnScreen(const Vector3& viewport) {
    return viewport.z > 0 && viewport.x > 0 && viewport.x < 1 && viewport.y > 0 && viewport.y < 1;
  }
  TargetFollowing& rig() const { return *scene()->ccFollowCamera_TargetFollowing(); }
  // One frame of the player at the test's frame rate.
  void Play() {
    aim_.Frame(*scene());
    engine().Step(1 / GetParam());
  }
  int FramesFor(float seconds) const { return static_cast<int>(std::lround(seconds * GetParam())); }

  ScriptedFinger finger_;
  ScriptedAim aim_{finger_};
};

TEST_P(ScriptedAimTest, ItAimsAtTheMonsterInTheOpenNotTheNearerOnesHiddenOrOffTheScreen) {
  Dummy* hidden = Monster("hidden", kHidden);
  Dummy* offScreen = Monster("offScreen", kOffScreen);
  Dummy* inOpen = Monster("inOpen", kInOpen);
  Frames(1);
  ASSERT_TRUE(OnScreen(Viewport(*hidden))) << "only the wall hides it";
  ASSERT_FALSE(OnScreen(Viewport(*offScreen)));
  ASSERT_TRUE(OnScreen(Viewport(*inOpen)));

  aim_.BeginLevel();
  for (int frame = 0; frame < FramesFor(2); ++frame) {
    Play();
    ASSERT_EQ(aim_.target(), inOpen) << "frame " << frame;
    ASSERT_EQ(aim_.look(), ScriptedAim::Look::aiming);
  }
  // The crosshair, in the middle of the screen, sits on it.
  const Vector3 aimed = camera().WorldToViewportPoint(
      inOpen->GetComponent<engine::BoxCollider>()->bounds().center);
  EXPECT_NEAR(aimed.x, 0.5f, 0.02f);
  EXPECT_NEAR(aimed.y, 0.5f, 0.02f);
}

TEST_P(ScriptedAimTest, WithNothingInSightItWaitsLiftsTheFingerAndSweepsOneWayThenTheOther) {
  Monster("hidden", kHidden);
  Monster("offScreen", kOffScreen);
  // The spells of one look: how long each lasted, whether the finger stayed
  // up through it, and the camera's turn at its end.
  struct Spell {
    ScriptedAim::Look look;
    float seconds = 0;
    bool fingerUp = true;
    float yawY = 0;
  };
  std::vector<Spell> spells;
  aim_.BeginLevel();
  for (int frame = 0; frame < FramesFor(7.5f); ++frame) {
    Play();
    ASSERT_EQ(aim_.target(), nullptr);
    if (spells.empty() || spells.back().look != aim_.look()) spells.push_back({aim_.look()});
    Spell& spell = spells.back();
    spell.seconds += 1 / GetParam();
    spell.fingerUp = spell.fingerUp && !finger_.down();
    spell.yawY = rig().yawY;
  }
  using Look = ScriptedAim::Look;
  ASSERT_GE(spells.size(), 5u);
  const float frame = 1 / GetParam() + 1e-3f;
  // A second with the finger resting, without a drag; a second lifted.
  EXPECT_EQ(spells[0].look, Look::aiming);
  EXPECT_NEAR(spells[0].seconds, 1, frame);
  EXPECT_FALSE(spells[0].fingerUp);
  EXPECT_NEAR(spells[0].yawY, 0, 1e-3f) << "no drag without a target";
  for (const size_t lifted : {1u, 3u}) {
    EXPECT_EQ(spells[lifted].look, Look::lifted) << lifted;
    EXPECT_NEAR(spells[lifted].seconds, 1, frame) << lifted;
    EXPECT_TRUE(spells[lifted].fingerUp) << lifted;
  }
  // Two seconds' sweep to the right, then, the view swung back, to the left.
  for (const auto& [sweep, side] : {std::pair{2u, 1.0f}, std::pair{4u, -1.0f}}) {
    EXPECT_EQ(spells[sweep].look, Look::sweeping) << sweep;
    EXPECT_NEAR(spells[sweep].seconds, 2, frame) << sweep;
    EXPECT_FALSE(spells[sweep].fingerUp) << sweep;
    EXPECT_GT(spells[sweep].yawY * side, 5) << "turned to the " << (side > 0 ? "right" : "left");
  }
}

TEST_P(ScriptedAimTest, ASweepThatBringsAMonsterIntoViewEndsInAimingAtIt) {
  Dummy* beside = Monster("beside", kBeside);
  Frames(1);
  ASSERT_FALSE(OnScreen(Viewport(*beside)));
  aim_.BeginLevel();
  for (int frame = 0; frame < FramesFor(5) && aim_.target() != beside; ++frame) Play();
  ASSERT_EQ(aim_.target(), beside) << "it came into view";
  for (int frame = 0; frame < FramesFor(1); ++frame) {
    Play();
    ASSERT_EQ(aim_.look(), ScriptedAim::Look::aiming);
  }
  EXPECT_TRUE(OnScreen(Viewport(*beside)));
}

// A closed manhole with a monster over it is shot first, as a person opens a
// trap on a monster; open, or with nothing over it, it is left alone.
TEST_P(ScriptedAimTest, AClosedManholeWithAMonsterOverItIsAimedAtBeforeTheMonster) {
  struct Case {
    const char* what;
    Vector3 monsterAt;
    bool openFirst;
    bool shootsTrap;
  };
  const Vector3 trapAt{kInOpen.x, 0, kInOpen.z};
  const Case cases[] = {
      {"a monster over the closed manhole", kInOpen, false, true},
      {"a monster beyond the manhole", kInOpen + Vector3(0, 0, 2), false, false},
      {"a monster over the open manhole", kInOpen, true, false},
  };
  for (const Case& c : cases) {
    engine::GameObject* trapObject = TovUtils::Instantiate("Entities/MapElement/Interactive/Manhole");
    ASSERT_TRUE(trapObject) << c.what;
    trapObject->transform()->SetPosition(trapAt);
    auto* trap = trapObject->GetComponent<InteractiveManhole>();
    Dummy* monster = Monster("monster", c.monsterAt);
    if (c.openFirst) trap->BeAttack(0);
    Frames(1);
    aim_.BeginLevel();
    Play();
    EXPECT_EQ(aim_.target(), c.shootsTrap ? static_cast<Entity*>(trap) : monster) << c.what;
    finger_.Release();
    engine::Destroy(trapObject);
    engine::Destroy(monster->gameObject());
    Frames(1);
  }
}

// A person makes a monster out only when it shows whole, in the open and
// large enough: not when its aim point alone is on the screen, nor a speck.
TEST_P(ScriptedAimTest, ItMakesOutAMonsterOnlyWholeOnTheScreenInTheOpenAndLargeEnough) {
  const Vector3 ahead = camera().ViewportToWorldPoint({0.5f, 0.4f, 8});
  // The aim point just inside the screen's left edge, at the same distance.
  const Vector3 atEdge = camera().ViewportToWorldPoint({0.01f, 0.4f, 8});
  struct Case {
    const char* what;
    Vector3 at;
    float scale;
    bool seen, madeOut;
  };
  const Case cases[] = {
      {"ahead in the open", ahead, 1, true, true},
      {"half off the screen's edge", atEdge, 1, true, false},
      {"a speck", ahead, 0.1f, true, false},
      {"behind the wall", kHidden, 1, false, false},
  };
  constexpr float kShare = 0.05f;
  for (const Case& c : cases) {
    Dummy* monster = Monster("monster", c.at);
    monster->transform()->SetLocalScale(Vector3(c.scale));
    Frames(1);
    EXPECT_EQ(ScriptedAim::Sees(camera(), *monster), c.seen) << c.what;
    EXPECT_EQ(ScriptedAim::MakesOut(camera(), *monster, kShare), c.madeOut) << c.what;
    engine::Destroy(monster->gameObject());
    Frames(1);
  }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, ScriptedAimTest, ::testing::Values(10.0f, 60.0f, 240.0f),
                         [](const auto& info) { return std::to_string(static_cast<int>(info.param)) + "fps"; });

}  // namespace
}  // namespace apptest
