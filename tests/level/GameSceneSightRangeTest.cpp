// The crosshair as the level drives it: made on the HUD in front of a main
// camera, given the primary weapon's row, launched and stopped with the
// finger, with monsters and walls placed where the frame sees them.
#include "level/GameSceneSightRange.h"

#include <cmath>
#include <vector>

#include "combat/Entity.h"
#include "data/ConfigManager.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kWaterGun = "1001";
constexpr const char* kGatling = "1002";
constexpr const char* kBubbles = "1003";
constexpr const char* kScatter = "1004";
constexpr const char* kRifle = "1005";  // a 120 x 120 frame
constexpr const char* kTwoGun = "1006";
// Distance in front of the camera at which monsters and the scatter walls stand, well inside the
// 30 units an aim reaches.
constexpr float kDepth = 20;
// The camera keeps its default turn, so it looks along +z and an aim through the screen's centre
// runs along the line x = 0, y = 1.
const Vector3 kEye{0, 1, 0};

// One report of onUpdateSightTarget. scatterTargets is the sight's own array, not a copy: it is
// null for a weapon that sends none, later reports overwrite its points, and it must not be read
// once the sight is gone.
struct Aim {
  Vector3 target1;
  Vector3 target2;
  const std::vector<Vector3>* scatterTargets;
};

// Builds a main camera, a canvas and one sight for each test, and records each aim the sight
// reports so that a test can compare it with where things show on the screen.
class GameSceneSightRangeTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ConfigManager::Initialize();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    eye->transform()->SetPosition(kEye);
    camera_ = eye->AddComponent<engine::Camera>();
    engine::GameObject* canvas = engine::GameObject::CreateUI("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // A second widget on the canvas; without it the check that the sight lies at sibling index 0
    // would hold wherever the sight was put.
    engine::GameObject::CreateUI("skillButton")->transform()->SetParent(canvas->transform(), false);
    Frames(1);
    sight_ = GameSceneSightRange::Create(canvas->transform());
    ASSERT_NE(sight_, nullptr);
    sight_->onUpdateSightTarget.Add(this, [this](Vector3 t1, Vector3 t2, const std::vector<Vector3>* scatter) {
      aims_.push_back({t1, t2, scatter});
    });
    Frames(1);
  }

  // May be called again at any time, even while launched; the sight then goes on aiming with the
  // new row.
  void Arm(const char* key) { sight_->SetTemplate(PrimaryWeaponTemplate::Tem(key)); }

  // A monster whose centre shows at that offset from the screen's centre.
  testsupport::PlainMonster* MonsterAt(const char* name, Vector2 offset, float depth = kDepth) {
    // The offset is in screen pixels and the depth in world units from the camera, so the same
    // offset shows at the same place whatever the depth.
    const Vector3 centre(camera_->pixelWidth() / 2.0f, camera_->pixelHeight() / 2.0f, depth);
    return MonsterAtWorld(name, camera_->ScreenToWorldPoint(centre + Vector3(offset, 0)));
  }
  static testsupport::PlainMonster* MonsterAtWorld(const char* name, const Vector3& at) {
    engine::GameObject* body = engine::GameObject::Create(name);
    body->transform()->SetPosition(at);
    body->SetLayer(8);
    return body->AddComponent<testsupport::PlainMonster>();
  }

  // The box is 0.2 deep and centred on z, so an aim meets its front face at z - 0.1: a wall at
  // 12.1 is hit at 12.
  static engine::GameObject* Wall(float z, int layer) {
    engine::GameObject* wall = engine::GameObject::Create("wall");
    wall->transform()->SetPosition({0, 1, z});
    wall->SetLayer(layer);
    wall->AddComponent<engine::BoxCollider>()->SetSize({100, 100, 0.2f});
    return wall;
  }

  // Where a world point shows in the frame's own coordinates.
  Vector2 FramePoint(const Vector3& world) const {
    // Goes from world to screen to the frame's rectangle, whose origin is its centre: in a frame
    // 320 wide, x runs from -160 to 160.
    Vector2 local;
    engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        sight_->gameObject()->rectTransform(), Vector2(camera_->WorldToScreenPoint(world)), nullptr, local);
    return local;
  }

  Vector2 MarkAt(const char* mark) const {
    return Vector2(sight_->transform()->Find(mark)->localPosition());
  }
  float AlphaOf(engine::Image* image) const { return image->color().a; }

  engine::Camera* camera_ = nullptr;
  GameSceneSightRange* sight_ = nullptr;
  // Grows by one entry a frame while the sight is launched; tests clear it to count from a given
  // moment.
  std::vector<Aim> aims_;
};

TEST_F(GameSceneSightRangeTest, EachKindHasItsLook) {
  struct Case {
    const char* key;
    const char* frameSprite;
    engine::Image::Type frameType;
    const char* sightSprite;
    Vector2 frameSize;
    bool left, right, cooldown;
    Vector2 leftRest, rightRest;
  };
  // The order matters: one sight takes all the rows in turn. The water gun comes last because its
  // expected mark sprite is the one the two guns leave behind, and each row also shows that the
  // cooldown ring, the right mark and the rests at -32 and 32 do not linger.
  const Case cases[] = {
      {kGatling, "level_CrossHair_3", engine::Image::Type::Simple, "level_CrossHair_4", {200, 200}, true, false, false,
       {0, 0}, {0, 0}},
      {kScatter, "level_CrossHair_5", engine::Image::Type::Sliced, "level_CrossHair_6", {320, 200}, true, false, true,
       {0, 0}, {0, 0}},
      {kBubbles, "level_CrossHair_2", engine::Image::Type::Sliced, "level_CrossHair", {260, 220}, true, false, false,
       {0, 0}, {0, 0}},
      {kTwoGun, "level_CrossHair_2", engine::Image::Type::Sliced, "level_CrossHair", {280, 180}, true, true, false,
       {-32, 0}, {32, 0}},
      // The water gun's frame takes its sprite's size whatever the row says; its mark keeps the last sprite.
      {kWaterGun, "level_CrossHair_8", engine::Image::Type::Simple, "level_CrossHair", {90, 70}, false, false, false,
       {0, 0}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Arm(c.key);
    engine::Image* frame = sight_->ccGameSceneSightRange_Image();
    EXPECT_EQ(frame->sprite()->name, c.frameSprite);
    EXPECT_EQ(frame->type(), c.frameType);
    EXPECT_EQ(sight_->gameObject()->rectTransform()->rect().size(), c.frameSize);
    EXPECT_EQ(sight_->ccleftSight_Image()->sprite()->name, c.sightSprite);
    EXPECT_EQ(sight_->ccrightSight_Image()->sprite()->name, c.sightSprite);
    EXPECT_EQ(sight_->ccleftSight()->activeSelf(), c.left);
    EXPECT_EQ(sight_->ccrightSight()->activeSelf(), c.right);
    EXPECT_EQ(sight_->cccooldown()->activeSelf(), c.cooldown);
    EXPECT_EQ(MarkAt("leftSight"), c.leftRest);
    EXPECT_EQ(MarkAt("rightSight"), c.rightRest);
  }
  EXPECT_EQ(sight_->transform()->GetSiblingIndex(), 0);  // beneath the other widgets
}

TEST_F(GameSceneSightRangeTest, WithoutATargetTheRifleAimsThroughTheCentreAtTheFirstHitWithinThirtyUnits) {
  Arm(kRifle);
  sight_->Launch();
  Frames(1);
  ASSERT_EQ(aims_.size(), 1u);
  // With nothing to hit, the aim ends 30 units ahead of the eye, at (0, 1, 30).
  EXPECT_LT(glm::distance(aims_.back().target1, kEye + Vector3(0, 0, 30)), 1e-3f);
  EXPECT_EQ(aims_.back().target2, aims_.back().target1);
  EXPECT_EQ(aims_.back().scatterTargets, nullptr);
  // With no target the frame is opaque and the mark faint; a locked target swaps the two.
  EXPECT_EQ(AlphaOf(sight_->ccGameSceneSightRange_Image()), 1);
  EXPECT_EQ(AlphaOf(sight_->ccleftSight_Image()), 0.25f);

  // Bombs never stop the line of sight; a wall does, and so does the player's own side.
  Wall(5, 10);
  // The wall at 5 would have stopped the aim at 4.9; reaching 12 shows that layer 10 is passed
  // over.
  Wall(12.1f, 0);
  Frames(1);
  EXPECT_LT(glm::distance(aims_.back().target1, kEye + Vector3(0, 0, 12)), 1e-3f);
  Wall(6, 9);
  Frames(1);
  EXPECT_LT(glm::distance(aims_.back().target1, kEye + Vector3(0, 0, 5.9f)), 1e-3f);
}

TEST_F(GameSceneSightRangeTest, TheRifleLocksOntoTheTargetNearestTheCentreStrictlyInsideTheFrame) {
  Arm(kRifle);
  // The frame reaches 60 to each side, so 40 is inside and 70 is not. The near monster lies about
  // 22 from the centre and wins although it was made later.
  MonsterAt("far", {40, 0});
  testsupport::PlainMonster* near = MonsterAt("near", {20, -10});
  MonsterAtWorld("behind", kEye - Vector3(0.1f, 0, 10));  // projects near the centre, but behind the camera
  MonsterAt("outside", {70, 0});
  sight_->Launch();
  // One second of frames, at 64 a second, for the mark to travel to the target; the aim itself is
  // the monster's exact centre.
  Frames(64);
  EXPECT_EQ(aims_.back().target1, near->center());
  EXPECT_LT(glm::distance(MarkAt("leftSight"), Vector2(20, -10)), 0.01f);
  EXPECT_EQ(AlphaOf(sight_->ccGameSceneSightRange_Image()), 0.25f);
  EXPECT_EQ(AlphaOf(sight_->ccleftSight_Image()), 1);

  // A target exactly on the frame's edge is outside it.
  engine::Destroy(near->gameObject());
  // Destroy takes effect at the end of a frame; until then the near monster would still be the one
  // found.
  Frames(1);
  const Vector2 edge = FramePoint(Entity::entities.front()->center());  // "far"
  // The width comes from the measured point rather than from 2 x 40, so half of it equals the
  // target's x exactly and rounding cannot decide the result. One unit more puts the target half a
  // unit inside.
  sight_->gameObject()->rectTransform()->SetSizeDelta({2 * std::abs(edge.x), 120});
  Vector2 at;
  EXPECT_EQ(sight_->GetSightNearestTarget(Vector2(0), at), nullptr);
  EXPECT_EQ(at, Vector2(0));
  sight_->gameObject()->rectTransform()->SetSizeDelta({2 * std::abs(edge.x) + 1, 120});
  EXPECT_EQ(sight_->GetSightNearestTarget(Vector2(0), at), Entity::entities.front().Get());
  EXPECT_EQ(at, edge);
}

TEST_F(GameSceneSightRangeTest, TwoGunsWithOneTargetBothConvergeOnIt) {
  Arm(kTwoGun);
  testsupport::PlainMonster* target = MonsterAt("target", {50, 20});
  sight_->Launch();
  Frames(64);
  EXPECT_EQ(aims_.back().target1, target->center());
  EXPECT_EQ(aims_.back().target2, target->center());
  EXPECT_LT(glm::distance(MarkAt("leftSight"), Vector2(50, 20)), 0.01f);
  EXPECT_LT(glm::distance(MarkAt("rightSight"), Vector2(50, 20)), 0.01f);
  EXPECT_EQ(sight_->ccrightSight_Image()->color(), sight_->ccleftSight_Image()->color());

  // Without it each gun aims through its own mark.
  engine::Destroy(target->gameObject());
  sight_->Stop();
  // A quarter of a second lets both marks return to -32 and 32. Relaunched sooner, the guns could
  // aim through marks still near the old target at x = 50, and the signs below would not tell them
  // apart.
  Frames(16);
  sight_->Launch();
  Frames(1);
  EXPECT_LT(aims_.back().target1.x, 0);
  EXPECT_GT(aims_.back().target2.x, 0);
}

TEST_F(GameSceneSightRangeTest, TheScatterGunSendsSixteenPointsInsideTheFrameAndFillsItsRingUntilTheNextShot) {
  Arm(kScatter);  // 320 x 200
  Wall(kDepth + kEye.z, 0);
  sight_->Launch();
  Frames(2);
  ASSERT_EQ(aims_.size(), 2u);
  ASSERT_NE(aims_[0].scatterTargets, nullptr);
  EXPECT_EQ(aims_[0].scatterTargets, aims_[1].scatterTargets);  // one array, reused
  ASSERT_EQ(aims_[1].scatterTargets->size(), 16u);
  float spread = 0;
  for (const Vector3& point : *aims_[1].scatterTargets) {
    const Vector2 local = FramePoint(point);
    // Half of 320 x 200, with 0.01 for rounding on the way from the frame to the world and back.
    EXPECT_LE(std::abs(local.x), 160.01f);
    EXPECT_LE(std::abs(local.y), 100.01f);
    spread = std::max(spread, std::abs(local.x));
  }
  // A loose floor: it fails only when all sixteen points bunch within 20 units of the middle line.
  EXPECT_GT(spread, 20);
  EXPECT_LT(glm::length(FramePoint(aims_[1].target1)), 0.01f);

  engine::Image* ring = sight_->cccooldownValue_Image();
  // The argument is the ring's time in seconds: 0.5 s is 32 frames, so after 16 it is partly
  // filled and after 32 exactly full.
  sight_->ExecuteAttack(0.5f);
  EXPECT_EQ(ring->fillAmount(), 0);
  Frames(16);
  EXPECT_GT(ring->fillAmount(), 0.25f);
  EXPECT_LT(ring->fillAmount(), 1);
  Frames(16);
  EXPECT_EQ(ring->fillAmount(), 1);

  // Any other weapon's shot changes nothing.
  Arm(kRifle);
  // Had this shot restarted the ring, it would be nearly empty one frame later instead of still
  // full.
  sight_->ExecuteAttack(0.5f);
  Frames(1);
  EXPECT_EQ(ring->fillAmount(), 1);
}

TEST_F(GameSceneSightRangeTest, TheGatlingScattersItsAimInsideACircleAndTheWaterGunAimsThroughTheCentre) {
  Arm(kGatling);  // 200 wide
  Wall(kDepth + kEye.z, 0);
  sight_->Launch();
  Frames(32);
  float spread = 0;
  for (const Aim& aim : aims_) {
    const float off = glm::length(FramePoint(aim.target1));
    // The length is checked, not x and y apart: a point at (90, 90) fits the 200 wide square but
    // lies 127 from the centre, outside the circle of radius 100.
    EXPECT_LE(off, 100.01f);
    spread = std::max(spread, off);
  }
  EXPECT_GT(spread, 20);
  // Only the aim scatters; the mark itself stays in the middle.
  EXPECT_EQ(MarkAt("leftSight"), Vector2(0));

  Arm(kWaterGun);
  // The sight is still launched, so the Gatling's aims are dropped to leave just the water gun's
  // first one.
  aims_.clear();
  Frames(1);
  ASSERT_EQ(aims_.size(), 1u);
  EXPECT_LT(glm::length(FramePoint(aims_[0].target1)), 0.01f);
}

TEST_F(GameSceneSightRangeTest, StoppedItAimsNothingAndItsMarksGoBackToRest) {
  Arm(kRifle);
  MonsterAt("target", {30, 30});
  sight_->Launch();
  Frames(64);
  sight_->Stop();
  // Cleared after Stop with the monster still inside the frame, so any aim found later was sent by
  // a stopped sight.
  aims_.clear();
  Frames(5);  // 0.078 s: on the way back
  EXPECT_GT(glm::length(MarkAt("leftSight")), 0.1f);
  // Ten frames in all, about 0.16 s, after which the mark is exactly at rest and not merely close
  // to it.
  Frames(5);
  EXPECT_EQ(MarkAt("leftSight"), Vector2(0));
  Frames(64);
  EXPECT_TRUE(aims_.empty());
  EXPECT_EQ(AlphaOf(sight_->ccGameSceneSightRange_Image()), 0.25f);
  EXPECT_EQ(AlphaOf(sight_->ccleftSight_Image()), 0.25f);
  EXPECT_EQ(AlphaOf(sight_->ccrightSight_Image()), 0.25f);

  sight_->Launch();
  // Launch makes frame and mark opaque at once, before a frame has looked for a target.
  EXPECT_EQ(AlphaOf(sight_->ccGameSceneSightRange_Image()), 1);
  EXPECT_EQ(AlphaOf(sight_->ccleftSight_Image()), 1);
  Frames(1);
  EXPECT_EQ(aims_.size(), 1u);
}

}  // namespace
