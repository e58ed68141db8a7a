// The game scene from the home screen to the result: what it builds, how the
// first touch starts the level, how the hero walks the stages, the win and the
// result screen, leaving the result, the back key and the low device tier.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "GameSceneFixture.h"
#include "combat/Follower.h"
#include "combat/MonsterLifebar.h"
#include "combat/Player.h"
#include "combat/SecondaryWeapon.h"
#include "combat/SplatManager.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/KeyCode.h"
#include "level/GameSceneSightRange.h"
#include "level/GameSceneSkillButton.h"
#include "level/workflow/LeaveMecha.h"
#include "shell/DevicePerformanceUtil.h"
#include "shell/LoadingScene.h"
#include "shell/PopupPanel.h"
#include "shop/WeaponScene.h"

namespace {

using BehaviorWorkflow::State;
using engine::Vector3;

// Flat ground, with stages at the given places holding the given nodes.
std::string Map(const std::string& stages) {
  // The raw string leaves the children array open after the ground, so the stages text continues
  // that array and the last literal closes it. Pass at least one stage: an empty string would
  // leave a comma before the bracket. The ground box is 0.2 thick and centred at y -0.1, which
  // puts its top at y 0, the height the stages use. It spans x -15 to 15 and z -10 to 30, so a
  // stage beyond that has no floor.
  return R"({"name": "Level01",
    "components": [{"type": "NavMeshSurface", "fields": {"layerMask": 1, "settings": {"agentRadius": 0.4}}}],
    "children": [
      {"name": "ground", "position": [0, -0.1, 10],
       "components": [{"type": "BoxCollider", "fields": {"size": [30, 0.2, 40]}}]},)" +
         stages + "]}";
}
// Builds one stage as a JSON object for Map; several are joined by the caller with commas. A wait
// above zero gives the stage one Wait node that holds it for that long, and zero leaves it with no
// node at all, which makes the hero walk through it. The name goes in unescaped, so it must hold
// no quotes or backslashes.
std::string StageJson(const std::string& name, Vector3 at, float waitSeconds) {
  std::string stage = R"({"name": ")" + name + R"(", "position": [)" + std::to_string(at.x) + "," +
                      std::to_string(at.y) + "," + std::to_string(at.z) +
                      R"(], "components": [{"type": "BehaviorWorkflow.KeyPoint"}])";
  // The child has to be added while the stage's object is still open; the brace that closes it
  // comes last in both cases.
  if (waitSeconds > 0)
    stage +=
        R"(, "children": [{"name": "wait", "components": [{"type": "BehaviorWorkflow.Wait", "fields": {"waitingSeconds": )" +
        std::to_string(waitSeconds) + "}}]}]";
  return stage + "}";
}

// Height counts here, so a hero standing on the mesh above a stage is never at distance zero. That
// is part of why the walk test allows 0.6 where the checks along the ground allow 0.01.
float Distance(const Vector3& a, const Vector3& b) { return glm::length(a - b); }
// Along the ground: the hero stands on the navigation mesh, a little above its stage.
float FlatDistance(const Vector3& a, const Vector3& b) { return glm::length(engine::Vector2(a.x - b.x, a.z - b.z)); }

// Tests under this name take the fixture's default map and level. The other fixtures below differ
// by passing a map to the constructor or by changing state in an override that runs before the
// scene exists.
class GameSceneTest : public GameSceneFixture {};

// Runs no frame of its own, so it sees the scene exactly as loading leaves it, before any touch.
TEST_F(GameSceneTest, TheHomeScreenShowsTheLevelBuiltWithTheHeroAtTheFirstStage) {
  GameScene* game = scene();
  ASSERT_NE(game, nullptr);
  EXPECT_FALSE(game->mIsGamePlay);
  // The home page must be visible, which takes its parents being active too; for the game page its
  // own switch being off is enough.
  EXPECT_TRUE(game->ccHomePage()->activeInHierarchy());
  EXPECT_FALSE(game->ccGamePage()->activeSelf());
  ASSERT_NE(Find("Level01"), nullptr);
  EXPECT_EQ(Find("Level01")->transform()->parent(), game->ccArt3DTransform());
  // Asserted rather than expected, since the stage lookups below mean nothing if the stages did
  // not register with the runtime.
  ASSERT_EQ(BehaviorWorkflow::Runtime::instance()->triggers().size(), 3u);

  Player* hero = Player::active();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(game->mPlayer.Get(), hero);
  EXPECT_EQ(hero->transform()->parent(), nullptr) << "the hero leaves the stage it was made at";
  EXPECT_LT(FlatDistance(hero->transform()->position(), Stage(0)->transform()->position()), 0.01f);
  ASSERT_NE(Follower::active(), nullptr);
  EXPECT_EQ(Follower::active()->transform()->parent(), game->ccArt3DTransform());
  EXPECT_EQ(game->ccFollowCamera_TargetFollowing()->target.Get(), hero->transform());

  // The born point stands at the root of the scene like the hero, so neither moves with the map or
  // with a stage.
  engine::GameObject* bornPoint = engine::GameObject::Find("__BornPoint__");
  ASSERT_NE(bornPoint, nullptr);
  EXPECT_EQ(bornPoint->transform()->parent(), nullptr);
  EXPECT_EQ(game->mBornPoint.Get(), bornPoint->transform());
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// Follows one splat from ray to texture: the hit's second UV pair tells where to paint, and the
// same pair is turned into a pixel to read the paint back.
TEST_F(GameSceneTest, TheFirstMapsGroundTakesPaintOnItsSecondUvSetAndEveryStageStandsOnTheNavigationMesh) {
  engine::RaycastHit hit;
  // Straight down from y 5 with a reach of 10, so the ray passes y 0 with room to spare and only
  // the default layer can answer it.
  ASSERT_TRUE(engine::Physics::Raycast(engine::Ray({1, 5, 6}, {0, -1, 0}), hit, 10, GameManager::LayerMask_Default));
  ASSERT_EQ(hit.collider->gameObject(), Find("ground"));
  EXPECT_GT(hit.textureCoord2.x, 0);
  EXPECT_GT(hit.textureCoord2.y, 0);
  SplatManager::instance().Draw(hit, engine::Color(1, 0, 0, 1), 0.15f, false);
  // Fetched after the draw, so the test reads the layer the material really shows.
  const auto layer = Find("ground")->GetComponent<engine::MeshRenderer>()->material()->GetTexture("_AppendTex");
  ASSERT_NE(layer, nullptr) << "the ground is paintable";
  const engine::Vector2 uv = hit.textureCoord2;
  const int x = static_cast<int>(uv.x * static_cast<float>(layer->width()));
  // Texture rows are counted from the top while v grows upwards, hence the flip: on a layer 512
  // high, v 0.25 is row 384. Without it the test would read the mirrored spot and find no paint.
  const int y = static_cast<int>((1 - uv.y) * static_cast<float>(layer->height()));
  EXPECT_EQ(layer->GetPixel(x, y), engine::Color(1, 0, 0, 1));

  // A stage further than 0.2 from the mesh could not be walked to, and one without nodes would be
  // passed through instead of played.
  for (const auto& stage : BehaviorWorkflow::Runtime::instance()->triggers()) {
    engine::NavMeshHit onMesh;
    EXPECT_TRUE(
        engine::NavMesh::SamplePosition(stage->transform()->position(), onMesh, 0.2f, engine::NavMesh::AllAreas))
        << stage->gameObject()->name();
    EXPECT_GT(stage->sunNodeCount(), 0) << stage->gameObject()->name();
  }
}

TEST_F(GameSceneTest, TheSkyTurnsOnceInSixMinutesAndGoesWithTheScene) {
  // A reference to the setting itself. The last check asks the settings again instead of using it,
  // because by then the scene has let its material go.
  const auto& sky = engine::RenderSettings::Current().skybox;
  ASSERT_NE(sky, nullptr);
  EXPECT_NE(sky, engine::Resources::Load<engine::Material>("Materials/Sky/Day")) << "the scene turns its own copy";
  // A full turn of 360 degrees in 360 seconds is one degree a second, so 90 seconds give 90
  // degrees; the tolerance of 0.5 allows for half a second of drift.
  Seconds(90);
  EXPECT_NEAR(sky->GetFloat("_Rotation"), 90, 0.5f);
  engine::DestroyImmediate(engine::GameObject::Find("GameScene"));
  EXPECT_EQ(engine::RenderSettings::Current().skybox, nullptr);
}

// One level row and the two effects expected from it. They are independent: the cases cover
// neither, water edges alone and fog alone.
struct LookCase {
  int levelIndex;
  bool fog;
  bool waterEdge;
};

class GameSceneLook : public GameSceneFixture, public ::testing::WithParamInterface<LookCase> {
  void BeforeLoad() override {
    // The level must be chosen before the scene loads, because the look is applied while the scene
    // is built from its row.
    LevelManager::instance().SetLevelIndex(GetParam().levelIndex);
    QuietHome();
  }
};

TEST_P(GameSceneLook, FogAndWaterEdgesFollowTheLevelRow) {
  // Kept as a reference, so the check after the scene is destroyed sees the changed value and not
  // an old copy.
  const engine::RenderSettings& render = engine::RenderSettings::Current();
  EXPECT_EQ(render.fog, GetParam().fog);
  EXPECT_EQ(engine::Shader::IsKeywordEnabled("__WATER_SURFACE_EDGE_ON__"), GetParam().waterEdge);
  // The edge keyword and the camera's depth texture are expected to switch together, so a level
  // without water edges does not render the extra depth.
  EXPECT_EQ(scene()->ccMainCamera_Camera()->rendersDepthTexture, GetParam().waterEdge);
  if (GetParam().fog) {
    // The fog hangs on the camera's far plane: with a far clip of 100 it starts at 85 and is
    // complete at 99, so things vanish in the fog one unit before they would be cut off.
    const float farClip = scene()->ccMainCamera_Camera()->farClipPlane;
    EXPECT_EQ(render.fogMode, engine::FogMode::Linear);
    EXPECT_FLOAT_EQ(render.fogStartDistance, farClip - 15);
    EXPECT_FLOAT_EQ(render.fogEndDistance, farClip - 1);
    EXPECT_EQ(render.fogColor, scene()->mLevelTemplate->fogColor);
  }
  // Fog is a global setting that outlives the scene's objects, so the scene has to switch it off
  // as it goes; this has weight in the case that had fog on.
  engine::DestroyImmediate(engine::GameObject::Find("GameScene"));
  EXPECT_FALSE(render.fog);
}

INSTANTIATE_TEST_SUITE_P(Rows, GameSceneLook,
                         ::testing::Values(LookCase{0, false, false}, LookCase{1, false, true},
                                           LookCase{3, true, false}),
                         [](const auto& info) -> std::string {
                           // Test names must be unique within a suite, so each is built from the
                           // index that tells the cases apart.
                           return "LevelIndex" + std::to_string(info.param.levelIndex);
                         });

TEST_F(GameSceneTest, TheFirstTouchStartsTheLevelAndFiresAndALaterOneRestartsNothing) {
  GameScene* game = scene();
  // Press and release are sent separately here, so that a frame runs with the finger down; firing
  // can only be seen during that time.
  engine::Input::PressAt({540, 960});
  Frames(1);
  EXPECT_TRUE(game->mIsGamePlay);
  ASSERT_NE(Follower::active(), nullptr);
  EXPECT_TRUE(Follower::active()->isAttacking()) << "the same touch fires";
  EXPECT_FALSE(game->ccHomePage()->activeSelf());
  EXPECT_TRUE(game->ccGamePage()->activeSelf());
  EXPECT_EQ(BehaviorWorkflow::Runtime::instance()->active.Get(), Stage(0));
  // At home this rig followed the hero. The start hands it over to the first stage and gives it
  // the smoothness from the constants table.
  TargetFollowing* rig = game->ccFollowCamera_TargetFollowing();
  EXPECT_EQ(rig->target.Get(), Stage(0)->transform());
  EXPECT_FLOAT_EQ(rig->smoothness, static_cast<float>(GameManager::config()->constant->triggerCameraSmoothness));
  engine::Input::ReleaseAt({540, 960});
  Frames(1);
  EXPECT_FALSE(Follower::active()->isAttacking());
  // The companion hangs on the camera at a fixed height and depth, 1.65 below and 3 in front. Its
  // sideways offset is worked out by the scene, so the test asks only that it is negative and that
  // the rig uses the same value.
  TargetFollowing* companion = Follower::active()->targetFollowing();
  ASSERT_NE(companion, nullptr);
  EXPECT_EQ(companion->target.Get(), game->ccMainCamera_Camera()->transform()) << "it floats in the view";
  EXPECT_LT(game->mFollowerOffsetX, 0) << "at the lower left";
  EXPECT_EQ(companion->following, Vector3(game->mFollowerOffsetX, -1.65f, 3));

  // Ten frames pass before the second tap so that the clock has moved on; a restart would then
  // store a different time and be noticed.
  const float started = game->mPlayTimeRecord;
  Frames(10);
  TapScreen();
  EXPECT_FLOAT_EQ(game->mPlayTimeRecord, started);
  EXPECT_EQ(Stage(0)->state(), State::running) << "the stage is not entered again";
  int starts = 0;
  // The comparison counts as 1 or 0, so the sum is the number of start events sent by both touches
  // together.
  for (const Event& event : Events()) starts += event.name == "gt_start_play";
  EXPECT_EQ(starts, 1);

  // By now both slides are over: the pause button has come in to 0 and the settings button has
  // gone out to -150.
  Seconds(0.8f);
  EXPECT_NEAR(game->ccpause_RectTransform()->anchoredPosition().x, 0, 1e-3f);
  EXPECT_NEAR(game->ccsetting_RectTransform()->anchoredPosition().x, -150, 1e-3f);
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// Calls the start directly, before the stage has had its first frame. The danger is the order: the
// stage's own start-up comes after the scene has set it running, and must not put it back.
TEST_F(GameSceneTest, AStartBeforeTheStagesOwnStartUpStillPlaysTheFirstStage) {
  ASSERT_EQ(Stage(0)->state(), State::idle) << "no frame ran on the new scene yet";
  scene()->StartGame();
  EXPECT_EQ(Stage(0)->state(), State::running);
  // The stage's start-up falls into this frame, so the state is checked again after it.
  Frames(1);
  EXPECT_EQ(Stage(0)->state(), State::running);
  EXPECT_EQ(BehaviorWorkflow::Runtime::instance()->active.Get(), Stage(0));
  // Running on to completion shows that the nodes were really started, which the state alone would
  // not prove.
  EXPECT_TRUE(RunUntil([&] { return Stage(0)->state() == State::completed; }, 120)) << "the stage plays to its end";
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// Records the breathing camera's local position and angles over one breath and compares the spread
// on each axis with a lower and an upper limit, so both a still camera and a shaking one fail.
TEST_F(GameSceneTest, TheCameraBreathesIdlyOnTheHomeScreenAndInTheLevel) {
  engine::Transform* breath = Find("BreathCamera")->transform();
  std::vector<Vector3> positions, angles;
  for (int i = 0; i < 4 * 64; ++i) {  // one breath of 4 s
    // The tap takes the place of the plain step at frame 128, so the first half of the samples
    // comes from the home screen and the second from the level.
    if (i == 2 * 64) TapScreen();
    else Frames(1);
    positions.push_back(breath->localPosition());
    // Euler angles are read as 0 to 360, so a nod just below zero shows as 359.5. It is brought
    // back to -0.5; otherwise a nod of one degree around zero would have a spread of almost 360.
    Vector3 euler = breath->localEulerAngles();
    for (int axis = 0; axis < 3; ++axis)
      if (euler[axis] > 180) euler[axis] -= 360;
    angles.push_back(euler);
  }
  // The distance between the lowest and highest value on one axis. It reads through both
  // iterators, so the list must not be empty; the loop above has filled it.
  const auto span = [](const std::vector<Vector3>& values, int axis) {
    const auto [low, high] = std::minmax_element(values.begin(), values.end(),
                                                 [axis](const Vector3& a, const Vector3& b) { return a[axis] < b[axis]; });
    return (*high)[axis] - (*low)[axis];
  };
  EXPECT_GT(span(positions, 1), 0.05f) << "it rises and sinks";
  EXPECT_GT(span(angles, 0), 0.5f) << "and nods";
  for (int axis = 0; axis < 3; ++axis) {
    EXPECT_LT(span(positions, axis), 0.1f) << "a few centimetres at most";
    EXPECT_LT(span(angles, axis), 1.0f) << "a fraction of a degree";
  }
}

// Watches the finger for longer than one gesture and keeps its extremes, so the test does not
// depend on where in the gesture it begins.
TEST_F(GameSceneTest, TheTapToStartFingerDragsAcrossItsTipAndBack) {
  engine::GameObject* tip = Find("taptostart");
  ASSERT_TRUE(tip && tip->activeInHierarchy()) << "the first level shows the tip";
  EXPECT_EQ(Find("@21011")->GetComponent<engine::Text>()->text(), "Tap to start") << "the tip's plate says what to do";
  // An unchecked cast: it holds because the finger is a UI object, whose transform is a
  // RectTransform.
  auto* finger = static_cast<engine::RectTransform*>(Find("finger")->transform());
  float low = finger->anchoredPosition().x, high = low;
  for (int i = 0; i < 2 * 64; ++i) {  // more than one gesture of 1.6 s
    Frames(1);
    low = std::min(low, finger->anchoredPosition().x);
    high = std::max(high, finger->anchoredPosition().x);
  }
  // A frame seldom falls exactly on the turning point, so each end may be missed by up to one
  // unit.
  EXPECT_NEAR(low, -60, 1) << "it drags to the far side";
  EXPECT_NEAR(high, 60, 1) << "and comes back";
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

// Puts a body on the hero's spot and casts the line of sight through a grid of points over the
// crosshair. No aim point may lie in the body, or the shots would be aimed at the player's own
// side.
TEST_F(GameSceneTest, AtTheStartTheLineOfSightThroughTheWholeCrosshairPassesOverTheHeroAndAMecha) {
  TapScreen();
  GameScene* game = scene();
  Player* hero = Player::active();
  ASSERT_TRUE(hero && game->mSightRange);
  // A body of the mecha's size where the hero stands.
  engine::GameObject* mecha = engine::GameObject::Create("mecha");
  // This is the layer of the player's side; the same box on the default layer could stop the line
  // of sight.
  mecha->SetLayer(9);
  mecha->transform()->SetPosition(hero->transform()->position());
  auto* body = mecha->AddComponent<engine::BoxCollider>();
  // The box is 2.4 high, so a centre at 1.2 puts its feet at the hero's position and its top 2.4
  // above.
  body->SetCenter({0, 1.2f, 0});
  body->SetSize({1.6f, 2.4f, 1.6f});
  Frames(1);
  // A ray stopped by the body ends exactly on its surface, where rounding could place it just
  // outside. Growing the half sizes by a thousandth makes such a point count as inside.
  const engine::Bounds bounds{body->bounds().center, body->bounds().extents + Vector3(1e-3f)};
  // Over the largest frame the weapons have.
  for (float x = -130; x <= 130; x += 26)
    for (float y = -110; y <= 110; y += 22) {
      // Steps of 26 and 22 give 11 by 11 points, with the edges and the centre among them. They
      // are offsets from the crosshair's centre, not screen positions.
      const Vector3 aim = game->mSightRange->Raycast({x, y});
      EXPECT_FALSE(bounds.Contains(aim)) << "at frame point " << x << ", " << y;
    }
}

// The bars hang on a world-space canvas under the camera: a canvas unit is a
// screen pixel's share of a metre there, or a bar covers the screen.
TEST_F(GameSceneTest, AMonsterBarOfEveryScaleLiesOnTheScreenAtABarsSize) {
  TapScreen();
  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  engine::GameObject* monster = engine::GameObject::Create("monster");
  // Eight units along the camera's own forward direction, so the bar is in view wherever the start
  // of the level has put the camera.
  monster->transform()->SetPosition(camera->transform()->position() + camera->transform()->forward() * 8.0f);
  for (float scale : {0.6f, 1.0f, 1.5f}) {
    MonsterLifebar* bar = MonsterLifebar::Create(monster->transform(), Vector3(0, scale, 0), 1000);
    ASSERT_NE(bar, nullptr);
    bar->transform()->SetLocalScale(Vector3(scale));
    bar->BeAttack(10);
    Frames(1);
    // Corners 0 and 2 lie diagonally opposite each other, so their projections span the bar's full
    // width.
    const auto corners = bar->GetComponent<engine::RectTransform>()->GetWorldCorners();
    const Vector3 low = camera->WorldToScreenPoint(corners[0]), high = camera->WorldToScreenPoint(corners[2]);
    // Measured as a share of the screen, so the limits do not depend on resolution: 108 pixels on
    // a screen 1080 wide are 0.1.
    const float width = std::abs(high.x - low.x) / static_cast<float>(engine::Screen::width());
    EXPECT_GT(width, 0.03f) << "scale " << scale;
    EXPECT_LT(width, 0.3f) << "scale " << scale;
    engine::DestroyImmediate(bar->gameObject());
  }
}

class GameSceneWalk : public GameSceneFixture {
 protected:
  // Only the first and last stages have nodes. The first ends after a quarter of a second, and the
  // last waits 1000 seconds so that it is still active when the test looks. The corner lies 5
  // units off the straight line from start to end, so a hero taking the short cut could not come
  // near it.
  GameSceneWalk()
      : GameSceneFixture(Map(StageJson("fight", {0, 0, 0}, 0.25f) + "," + StageJson("bend", {0, 0, 5}, 0) + "," +
                             StageJson("corner", {5, 0, 8}, 0) + "," + StageJson("hold", {0, 0, 14}, 1000))) {}
};

TEST_F(GameSceneWalk, StagesWithoutNodesArePassedThroughOnTheWayToTheNextOneThatHasSome) {
  TapScreen();
  Player* hero = Player::active();
  ASSERT_NE(hero, nullptr);
  BehaviorWorkflow::Runtime* runtime = BehaviorWorkflow::Runtime::instance();
  float nearestCorner = 1e9f;
  // The condition also does the measuring: each time it is asked it keeps the hero's smallest
  // distance to the corner, and so covers the whole walk and not just its end.
  const bool arrived = RunUntil(
      [&] {
        nearestCorner =
            std::min(nearestCorner, Distance(hero->transform()->position(), Stage(2)->transform()->position()));
        return runtime->active.Get() == Stage(3);
      },
      20);
  ASSERT_TRUE(arrived) << ErrorLines();
  EXPECT_LT(nearestCorner, 0.6f) << "the walk goes by every stage on the way";
  EXPECT_LT(Distance(hero->transform()->position(), Stage(3)->transform()->position()), 0.6f);
  EXPECT_EQ(Stage(1)->state(), State::ready) << "never played";
  EXPECT_EQ(Stage(2)->state(), State::ready);
  // The camera's target skips the empty stages too and ends on the one being played.
  EXPECT_EQ(scene()->ccFollowCamera_TargetFollowing()->target.Get(), Stage(3)->transform());
}

// A level index and the name of the result screen its type of level ends in.
struct ResultCase {
  int levelIndex;
  const char* screen;
};

class GameSceneWin : public GameSceneFixture, public ::testing::WithParamInterface<ResultCase> {
 protected:
  // With a single stage that ends after 0.25 seconds, the first stage is also the last and the win
  // follows almost at once.
  GameSceneWin() : GameSceneFixture(Map(StageJson("only", {0, 0, 0}, 0.25f))) {}
  void BeforeLoad() override {
    LevelManager::instance().SetLevelIndex(GetParam().levelIndex);
    QuietHome();
  }
};

// Times everything from the stage's exit: at 1.9 seconds there is no result yet, at 2.05 there is,
// which encloses the two seconds from both sides.
TEST_P(GameSceneWin, TheLastStageEndsInTheWinPoseAndTwoSecondsLaterInTheResultScreen) {
  TapScreen();
  bool ended = false;
  Stage(0)->onExit.Add(this, [&](BehaviorWorkflow::Trigger*) { ended = true; });
  ASSERT_TRUE(RunUntil([&] { return ended; }, 2));
  Seconds(1.9f);
  EXPECT_EQ(Find(GetParam().screen), nullptr);
  Player* hero = Player::active();
  ASSERT_NE(hero, nullptr);
  // Both directions have length one, so the product is the cosine of the angle between them; above
  // 0.99 means within about 8 degrees of facing back along the stage.
  EXPECT_GT(glm::dot(hero->transform()->forward(), -Stage(0)->transform()->forward()), 0.99f)
      << "the hero turns round to cheer";
  EXPECT_NEAR(scene()->ccpause_RectTransform()->anchoredPosition().x, -150, 1e-3f) << "no pause from the win on";
  Seconds(0.15f);
  engine::GameObject* result = Find(GetParam().screen);
  ASSERT_NE(result, nullptr) << ErrorLines();
  EXPECT_EQ(result->transform()->parent(), scene()->ccPopupLayerTransform());
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

INSTANTIATE_TEST_SUITE_P(LevelTypes, GameSceneWin,
                         ::testing::Values(ResultCase{0, "GameSceneResult"}, ResultCase{2, "GameSceneBonusResult"}),
                         [](const auto& info) -> std::string { return info.param.screen; });

// The parameter says whether the weapon in play is on trial.
class GameSceneLeave : public GameSceneFixture, public ::testing::WithParamInterface<bool> {
 protected:
  GameSceneLeave() : GameSceneFixture(Map(StageJson("only", {0, 0, 0}, 0.25f))) {}
};

// Wins a short level, leaves the result twice in the same frame and checks where that leads: with
// a weapon on trial to the offer to buy it, otherwise straight to loading the next level.
TEST_P(GameSceneLeave, LeavingTheResultAdvancesTheLevelAndOffersATrialWeaponInsteadOfTheAd) {
  const bool trial = GetParam();
  TapScreen();
  ASSERT_NE(GameManager::playingPrimaryWeapon, nullptr);
  // Set after the start but before the win, since the use is counted by the time the result shows.
  GameManager::playingPrimaryWeapon->SetIsTrial(trial);
  const int uses = GameManager::playingPrimaryWeapon->currentLevelUseTimes();
  // The stage takes 0.25 seconds and the result comes two seconds after it, so a limit of 4 leaves
  // room.
  ASSERT_TRUE(RunUntil([&] { return Find("GameSceneResult") != nullptr; }, 4));
  EXPECT_EQ(GameManager::playingPrimaryWeapon->currentLevelUseTimes(), uses + (trial ? 0 : 1))
      << "a weapon on trial is not counted as used";
  const int index = LevelManager::instance().levelIndex();
  // A Ref turns false once its object is destroyed, so it can still be asked after the panel has
  // closed; a plain pointer would dangle.
  const engine::Ref<engine::GameObject> result = Find("GameSceneResult");
  scene()->OnPreEnterNextLevel(result->GetComponent<PopupPanel>());
  scene()->OnPreEnterNextLevel(nullptr);  // a second continue
  Frames(1);
  EXPECT_EQ(LevelManager::instance().levelIndex(), index + 1) << "one level on, never two";
  // On trial the level number has already moved on, but loading waits while the offer is open.
  EXPECT_EQ(LoadingScene::Loading, !trial);
  if (trial) {
    EXPECT_FALSE(result) << "the result closes for the offer";
    EXPECT_NE(engine::GameObject::Find("RecommendBuyPanel"), nullptr);
  } else {
    EXPECT_EQ(LoadingScene::NextScene, "GameScene");
  }
}

INSTANTIATE_TEST_SUITE_P(Trial, GameSceneLeave, ::testing::Bool(),
                         [](const auto& info) -> std::string { return info.param ? "Trial" : "Ad"; });

TEST_F(GameSceneTest, TheBackKeyQuitsAtHomeAndInALevelButNotWhileTheSceneChanges) {
  // Returns the total number of quit calls so far, not those of this press, so an ignored press
  // shows as an unchanged number. The key is released and a frame run, so that the next call is a
  // new press.
  auto back = [this] {
    engine::Input::KeyDown(engine::KeyCode::Escape);
    Frames(1);
    engine::Input::KeyUp(engine::KeyCode::Escape);
    Frames(1);
    return native_->Count("QuitApp");
  };
  EXPECT_EQ(back(), 1);
  TapScreen();
  EXPECT_EQ(back(), 2);
  LoadingScene::GotoScene("GameScene", "LoadingScene");
  Frames(1);
  ASSERT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(back(), 2);
}

class GameSceneSecondaryWeapon : public GameSceneFixture {
  void BeforeLoad() override {
    // Chosen before the load, because the scene makes the weapon while it is built.
    ShopManagerSecondaryWeapon::Instance()->SetSelected(ShopManagerSecondaryWeapon::Instance()->datas().at(0).get());
  }
};

// Goes through the four outcomes in turn: same weapon kept, same weapon forced anew, another
// weapon, none. No frame runs in between, so each old weapon must be gone when the call returns.
TEST_F(GameSceneSecondaryWeapon, IsMadeBesideTheHeroKeptForTheSameWeaponAndReplacedOrRemovedAtOnce) {
  GameScene* game = scene();
  const auto& weapons = ShopManagerSecondaryWeapon::Instance()->datas();
  // Refs are held to the old weapons so that their destruction can be seen without touching freed
  // memory.
  const engine::Ref<SecondaryWeapon> first = game->mSecondaryWeapon;
  ASSERT_TRUE(first);
  EXPECT_EQ(first->template_(), weapons.at(0)->template_());
  ASSERT_NE(first->targetFollowing(), nullptr);
  EXPECT_EQ(first->targetFollowing()->target.Get(), Player::active()->transform());

  game->CreateSecondaryWeapon(weapons.at(0).get(), false);
  EXPECT_EQ(game->mSecondaryWeapon.Get(), first.Get()) << "the same weapon stays";
  game->CreateSecondaryWeapon(weapons.at(0).get(), true);
  EXPECT_FALSE(first) << "a forced reset replaces it at once";
  const engine::Ref<SecondaryWeapon> reset = game->mSecondaryWeapon;
  ASSERT_TRUE(reset);
  // A different weapon is enough to replace the old one; the force flag matters only when the
  // weapon is the same.
  game->CreateSecondaryWeapon(weapons.at(1).get(), false);
  EXPECT_FALSE(reset);
  ASSERT_TRUE(game->mSecondaryWeapon);
  EXPECT_EQ(game->mSecondaryWeapon->template_(), weapons.at(1)->template_());
  const engine::Ref<SecondaryWeapon> other = game->mSecondaryWeapon;
  game->CreateSecondaryWeapon(nullptr, false);
  EXPECT_FALSE(other);
  EXPECT_FALSE(game->mSecondaryWeapon);
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

class GameSceneSkillWeapon : public GameSceneFixture {
  void BeforeLoad() override {
    ShopManagerSkill::Instance()->SetSelected(ShopManagerSkill::Instance()->datas().at(0).get());
  }
};

// Follows the skill from its preview on the home screen to its button in the level; the two are
// not there together.
TEST_F(GameSceneSkillWeapon, ItsModelDropsBesideTheHeroAtHomeAndItsButtonComesWithTheLevel) {
  GameScene* game = scene();
  const engine::Ref<engine::GameObject> preview = game->mPreviewSkillWeaponObject;
  ASSERT_TRUE(preview);
  // A plain pointer, good only until the level starts and the preview is destroyed; after that
  // only the Ref may be asked.
  engine::Transform* model = preview->transform();
  EXPECT_EQ(model->parent(), Player::active()->transform());
  EXPECT_NEAR(model->localEulerAngles().y, 45, 1e-3f);
  Seconds(0.6f);
  // The position is local to the hero, so this is 0.6 to the side and 0.6 ahead at the height of
  // the hero's feet.
  EXPECT_LT(Distance(model->localPosition(), {-0.6f, 0, 0.6f}), 1e-4f) << "it has dropped onto the ground";
  EXPECT_EQ(game->mSkillButton.Get(), nullptr);

  TapScreen();
  Frames(1);
  EXPECT_FALSE(preview) << "the level starts without it";
  ASSERT_TRUE(game->mSkillButton);
  EXPECT_TRUE(game->mSkillButton->transform()->IsChildOf(game->ccGamePageTransform()));
  EXPECT_EQ(Errors(), 0) << ErrorLines();
}

class GameSceneMechaLeft : public GameSceneFixture, public ::testing::WithParamInterface<bool> {};

// Raises the event by hand instead of playing a stage with a mecha, which leaves just the scene's
// answer to it under test.
TEST_P(GameSceneMechaLeft, AHeroMadeWhereTheMechaIsLeftIsTheNewActiveHeroAndPlaysOnlyWhenAsked) {
  TapScreen();
  const engine::Ref<Player> before = Player::active();
  engine::Transform* place = scene()->mBornPoint.Get();
  // The born point serves as the place where the mecha is left; it is moved away from the start so
  // that a hero made at the old spot would fail the distance check.
  place->SetPosition({1, 0, 4});
  BehaviorWorkflow::LeaveMecha::onCreatePlayer.Raise(place, GetParam());
  Player* hero = Player::active();
  ASSERT_NE(hero, nullptr);
  EXPECT_NE(hero, before.Get());
  EXPECT_EQ(scene()->mPlayer.Get(), hero);
  EXPECT_EQ(hero->transform()->parent(), nullptr);
  EXPECT_LT(FlatDistance(hero->transform()->position(), {1, 0, 4}), 0.01f);
  EXPECT_EQ(hero->lifebar() != nullptr, GetParam()) << "a playing hero shows its life bar";
}

INSTANTIATE_TEST_SUITE_P(PlayAtOnce, GameSceneMechaLeft, ::testing::Bool(),
                         [](const auto& info) -> std::string { return info.param ? "PlaysAtOnce" : "WaitsToBeAsked"; });

class GameSceneWithoutConstants : public GameSceneFixture {
  // Empties the table before the scene reads it, which is the only change from a normal load.
  void EditTables() override { ReplaceRecords<ConstantTemplate>({}); }
};

TEST_F(GameSceneWithoutConstants, BuildsNothingAndSaysWhyAndATouchChangesNothing) {
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "the game data holds no constants"));
  // The scene object itself still exists; what is missing is the map, and the touch below must
  // find the scene able to ignore it.
  ASSERT_NE(scene(), nullptr);
  EXPECT_EQ(Find("Level01"), nullptr);
  TapScreen();
  Seconds(1);
  EXPECT_FALSE(scene()->mIsGamePlay);
}

// No weapon in play is no level's fault: no level starts, none is skipped,
// and the failed-level path, never reached, pays nothing.
class GameSceneWithoutWeapon : public GameSceneFixture {
  // A null selection clears the primary weapon before the load, so the scene finds none when it
  // builds.
  void BeforeLoad() override { ShopManagerPrimaryWeapon::Instance()->SetSelected(nullptr); }
};

TEST_F(GameSceneWithoutWeapon, NoLevelStartsAndTheErrorSaysWhy) {
  Frames(1);
  // The message counts levels from 1, so the first one, index 0, appears as level 1.
  EXPECT_NE(ErrorLines().find("level 1 (map 'Maps/Level01') cannot be built: no weapon is in play; no level can be "
                              "built, so none starts"),
            std::string::npos)
      << ErrorLines();
  // Read before the tap, so that a payment by the failed-level path would show as a difference.
  const int32_t coins = GameManager::coin();
  TapScreen();
  Seconds(2);
  EXPECT_FALSE(scene()->mIsGamePlay);
  EXPECT_FALSE(LoadingScene::Loading);
  EXPECT_EQ(LevelManager::instance().levelIndex(), 0);
  EXPECT_EQ(GameManager::coin(), coins);
  EXPECT_EQ(Find("levelDisplay")->GetComponent<engine::Text>()->text(), GameManager::GetText("@12003"));
  // The tip would invite a touch that can start nothing, so it is hidden although the level is one
  // that normally shows it.
  EXPECT_FALSE(Find("taptostart")->activeSelf());
}

class GameSceneHomeButton : public GameSceneFixture,
                            public ::testing::WithParamInterface<std::pair<const char*, const char*>> {
  // Every button unlocked, and no offer over them.
  void BeforeLoad() override {
    // An index of 20 is level number 21, since indices start at 0 and the unlock levels are
    // compared with the number.
    LevelManager::instance().SetLevelIndex(20);
    QuietHome();
  }
};

class GameSceneUnlocks : public GameSceneFixture, public ::testing::WithParamInterface<int> {
  // The parameter is the number the player sees, starting at 1, so level 1 is index 0.
  void BeforeLoad() override { LevelManager::instance().SetLevelIndex(GetParam() - 1); }
};

TEST_P(GameSceneUnlocks, TheHomeButtonsShowFromTheirUnlockLevelAndTheHintOnlyBeforeItsLevel) {
  const int levelNumber = GetParam();
  const ConstantTemplate& constants = *GameManager::config()->constant;
  const std::pair<const char*, int> unlocks[] = {{"signinBtn", constants.signinUnlockLevel},
                                                 {"talentBtn", constants.talentUnlockLevel},
                                                 {"weaponBtn", constants.primaryWeaponUnlockLevel},
                                                 {"secondaryWeaponBtn", constants.secondaryWeaponUnlockLevel},
                                                 {"skillBtn", constants.skillWeaponUnlockLevel}};
  // A button shows on its unlock level itself, while the tip is already gone on its hiding level:
  // with 3 for both, level 3 has the button and no tip.
  for (const auto& [name, level] : unlocks) EXPECT_EQ(Find(name)->activeSelf(), levelNumber >= level) << name;
  EXPECT_EQ(Find("taptostart")->activeSelf(), levelNumber < constants.taptostartHideLevel);
}

// Level numbers on both sides of the shipped unlock levels.
INSTANTIATE_TEST_SUITE_P(LevelNumbers, GameSceneUnlocks, ::testing::Values(1, 2, 3, 4, 5, 6),
                         [](const auto& info) -> std::string { return "Level" + std::to_string(info.param); });

// The popup must hang on the popup layer, and the click must not reach the scene as a first touch,
// which would start the level beneath it.
TEST_P(GameSceneHomeButton, OpensItsPopupOnThePopupLayer) {
  Seconds(1);  // the settings button has slid in
  engine::GameObject* button = Find(GetParam().first);
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(engine::Input::Click(button));
  Frames(1);
  engine::GameObject* popup = Find(GetParam().second);
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->transform()->parent(), scene()->ccPopupLayerTransform());
  EXPECT_FALSE(scene()->mIsGamePlay) << "a button is no touch of the level";
}

INSTANTIATE_TEST_SUITE_P(Buttons, GameSceneHomeButton,
                         ::testing::Values(std::pair{"setting", "SettingPopupPanel"},
                                           std::pair{"talentBtn", "TalentPage"}, std::pair{"signinBtn", "SignintPage"}),
                         [](const auto& info) -> std::string { return info.param.first; });

class GameSceneEdition : public GameSceneFixture, public ::testing::WithParamInterface<const char*> {
  void EngineStarted() override {
    GameSceneFixture::EngineStarted();
    // The native side's answer has to be ready when the scene loads and decides about the button;
    // in the test body it would come too late.
    native_->Answer(kUBridge, "GetTag", std::string(GetParam()));
  }
};

TEST_P(GameSceneEdition, OnlyTheStoreEditionShowsItsGamesButtonWhichOpensTheStoresGamesPage) {
  const bool store = std::string(GetParam()) == "zo_oppo";
  engine::GameObject* button = Find("oppoMoregameBtn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->activeSelf(), store);
  // In the other edition the button is inactive, so there is nothing more to click or check.
  if (!store) return;
  ASSERT_TRUE(engine::Input::Click(button));
  Frames(1);
  const auto calls = native_->CallsTo("JumpLeisureSubject");
  // Asserted before the first call is read, since an empty list has no element 0; it also rules
  // out a doubled jump.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].target, "com.tovgame.oppo.TovOppoActivity");
  EXPECT_TRUE(calls[0].args.empty());
}

INSTANTIATE_TEST_SUITE_P(Editions, GameSceneEdition, ::testing::Values("zo_oppo", "zo_an"),
                         [](const auto& info) -> std::string { return info.param; });

class GameSceneShopButton : public GameSceneFixture,
                            public ::testing::WithParamInterface<std::pair<const char*, ShopData::Type>> {
  // Every button unlocked, and no offer over them.
  void BeforeLoad() override {
    LevelManager::instance().SetLevelIndex(20);
    QuietHome();
  }
};

// All three buttons lead to the same scene, so the static shop type is what tells it which kind to
// show. It is checked right after the click, and the scene itself once loading has had time to
// finish.
TEST_P(GameSceneShopButton, OpensTheWeaponShopOfItsKind) {
  Seconds(1);
  ASSERT_TRUE(engine::Input::Click(Find(GetParam().first)));
  Frames(1);
  EXPECT_EQ(LoadingScene::NextScene, "WeaponScene");
  EXPECT_EQ(WeaponScene::sShopType, GetParam().second);
  Seconds(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "WeaponScene");
}

INSTANTIATE_TEST_SUITE_P(Kinds, GameSceneShopButton,
                         ::testing::Values(std::pair{"weaponBtn", ShopData::Type::PrimaryWeapon},
                                           std::pair{"secondaryWeaponBtn", ShopData::Type::SecondaryWeapon},
                                           std::pair{"skillBtn", ShopData::Type::SkillWeapon}),
                         [](const auto& info) -> std::string { return info.param.first; });

// The corner buttons slide in to an anchored x of 0, where the template
// keeps them whole and clear of the screen's edge.
TEST_F(GameSceneTest, TheCornerButtonsSlideInToZeroWholeAndClearOfTheScreensEdge) {
  // Takes the outermost of the button's corners on the screen. Touching an edge does not count as
  // clear, and only left and right are looked at because the buttons slide sideways.
  const auto standsClear = [](engine::RectTransform* button) {
    float left = 1e9f, right = -1e9f;
    for (const engine::Vector2& c : engine::RectTransformUtility::ScreenCorners(button))
      left = std::min(left, c.x), right = std::max(right, c.x);
    return left > 0 && right < static_cast<float>(engine::Screen::width());
  };
  // Looks at the slide once in the middle and once after 0.8 seconds in all, so a button that was
  // simply placed at 0 would fail.
  Seconds(0.1f);
  EXPECT_LT(scene()->ccsetting_RectTransform()->anchoredPosition().x, 0) << "still sliding in";
  Seconds(0.7f);
  EXPECT_FLOAT_EQ(scene()->ccsetting_RectTransform()->anchoredPosition().x, 0);
  EXPECT_TRUE(standsClear(scene()->ccsetting_RectTransform()));
  TapScreen();
  Seconds(0.8f);
  EXPECT_FLOAT_EQ(scene()->ccpause_RectTransform()->anchoredPosition().x, 0);
  EXPECT_TRUE(standsClear(scene()->ccpause_RectTransform()));
  EXPECT_FALSE(standsClear(scene()->ccsetting_RectTransform())) << "slid out";
}

TEST_F(GameSceneTest, AtHomeAPopupSendsTheButtonColumnsAndTheSettingsButtonAsideUntilItCloses) {
  Seconds(1);
  // Looks the object up anew on each call, so the value is the one of the present frame.
  auto x = [this](const char* name) { return Find(name)->rectTransform()->anchoredPosition().x; };
  ASSERT_TRUE(engine::Input::Click(Find("setting")));
  Frames(1);
  ASSERT_NE(Find("SettingPopupPanel"), nullptr);
  Seconds(0.2f);
  // The columns rest at -90 and 90, measured from opposite edges, and each moves 190 outwards to
  // 100 and -100. The settings button moves from 0 to -150.
  EXPECT_FLOAT_EQ(x("rightBtns"), 100);
  EXPECT_FLOAT_EQ(x("leftBtns"), -100);
  EXPECT_FLOAT_EQ(x("setting"), -150);
  Seconds(0.5f);
  ASSERT_TRUE(engine::Input::Click(Find("close")));
  Frames(1);
  ASSERT_EQ(Find("SettingPopupPanel"), nullptr);
  // Once the popup is closed, all three must be back exactly where they rested.
  Seconds(0.8f);
  EXPECT_FLOAT_EQ(x("rightBtns"), -90);
  EXPECT_FLOAT_EQ(x("leftBtns"), 90);
  EXPECT_FLOAT_EQ(x("setting"), 0);
}

TEST_F(GameSceneTest, InALevelThePauseButtonGoesWhileAPopupIsOpenEvenWithTheGameStopped) {
  TapScreen();
  Seconds(1);
  ASSERT_TRUE(engine::Input::Click(Find("pause")));
  Frames(1);
  ASSERT_NE(Find("PausePopupPanel"), nullptr);
  Seconds(0.5f);  // the game stands still; the button moves on the wall clock
  // A slide driven by game time would stand still with the game and leave the button at 0.
  EXPECT_FLOAT_EQ(scene()->ccpause_RectTransform()->anchoredPosition().x, -150);
  ASSERT_TRUE(engine::Input::Click(Find("ContinueBtn")));
  Frames(1);
  Seconds(0.8f);
  EXPECT_FLOAT_EQ(scene()->ccpause_RectTransform()->anchoredPosition().x, 0);
}

TEST_F(GameSceneTest, ThePausesGoBackReportsTheUnfinishedLevelAndReloadsTheSameLevel) {
  TapScreen();
  Seconds(1);  // the pause button has slid in, the settings button out
  // The click's result is not asserted here: the button has slid off the screen, so the click need
  // not find it.
  engine::Input::Click(Find("setting"));
  Frames(1);
  EXPECT_EQ(Find("SettingPopupPanel"), nullptr) << "the settings button works only at home";
  ASSERT_TRUE(engine::Input::Click(Find("pause")));
  Frames(1);
  ASSERT_NE(Find("PausePopupPanel"), nullptr);
  const int index = LevelManager::instance().levelIndex();
  Seconds(0.5f);
  // Two taps in one frame leave the level once.
  ASSERT_TRUE(engine::Input::Click(Find("MainPageBtn")));
  ASSERT_TRUE(engine::Input::Click(Find("MainPageBtn")));
  Frames(1);
  EXPECT_TRUE(LoadingScene::Loading);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
  // The index stays as it was, so loading the game scene again brings back the same level and not
  // the next.
  EXPECT_EQ(LevelManager::instance().levelIndex(), index);
  const std::vector<Event> events = Events();
  // Counted over all events, so a second report caused by the second tap would be found.
  EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const Event& e) { return e.name == "gt_end_play"; }), 1);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().name, "gt_end_play");
  // Looks for name and value as one pair, so another parameter that happens to have the same value
  // does not pass.
  EXPECT_NE(std::find(events.back().params.begin(), events.back().params.end(),
                      std::pair<std::string, std::string>{"result", "incomplete"}),
            events.back().params.end());
}

class GameSceneTier : public GameSceneFixture, public ::testing::WithParamInterface<DevicePerformanceLevel> {
  // The player's choice, applied before the scene loads.
  void BeforeLoad() override { DevicePerformanceUtil::SetPerformanceLevel(GetParam()); }
};

TEST_P(GameSceneTier, OnlyTheLowTierBuildsTheMapWithoutItsAttachment) {
  // Makes the next check mean something: without a map there would be no attachment either, and
  // the low tier would pass for the wrong reason.
  ASSERT_NE(Find("Level01"), nullptr);
  EXPECT_EQ(Find("Attachment") == nullptr, GetParam() == DevicePerformanceLevel::Low);
}

INSTANTIATE_TEST_SUITE_P(Tiers, GameSceneTier,
                         ::testing::Values(DevicePerformanceLevel::Low, DevicePerformanceLevel::Mid,
                                           DevicePerformanceLevel::High),
                         [](const auto& info) -> std::string {
                           // Whatever is neither low nor mid is named High, so a further tier
                           // needs its own branch here or two cases would share a name.
                           return info.param == DevicePerformanceLevel::Low   ? "Low"
                                  : info.param == DevicePerformanceLevel::Mid ? "Mid"
                                                                              : "High";
                         });

}  // namespace
