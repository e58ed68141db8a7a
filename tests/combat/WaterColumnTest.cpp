// The water jet, driven through the frame loop: the tube and its bones, the
// stream that follows the muzzle and droops, splashes pooled at surfaces,
// damage, paint and hit sounds at the attack rate, and stopping.
#include "combat/WaterColumn.h"

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "support/EngineTest.h"
#include "support/EntityKinds.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vector3;

constexpr const char* kSplash = "hurt_flash_big";
const Vector3 kNozzle{0, 1, 0};
const Vector3 kAhead{0, 0, 1};

class WaterColumnTest : public testsupport::EngineTest {
 protected:
  void EngineStarted() override {
    Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* hit) { damage[hit] += atk; });
  }

  WaterColumn* Jet(float atkHz, int32_t atk = 5) {
    WaterColumn* jet = WaterColumn::CreateForBattery(blue, atkHz, atk, kSplash);
    EXPECT_TRUE(jet);
    return jet;
  }

  // A thin paintable wall across the stream, its face toward the nozzle at z.
  GameObject* Wall(const char* name, float z) {
    GameObject* wall = GameObject::Create(name);
    wall->transform()->SetPosition({0, 1, z + 0.1f});
    wall->AddComponent<engine::BoxCollider>()->SetSize({6, 6, 0.2f});
    auto material = std::make_shared<engine::Material>(SplatManager::kRenderedShader);
    wall->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return wall;
  }

  // A monster with one thin body collider across the stream per face position.
  Entity* Monster(const char* name, std::initializer_list<float> faces) {
    GameObject* monster = GameObject::Create(name);
    auto* entity = monster->AddComponent<testsupport::PlainEntity>();
    for (float z : faces) {
      GameObject* body = GameObject::Create("body");
      body->transform()->SetParent(monster->transform());
      body->transform()->SetPosition({0, 1, z + 0.1f});
      body->SetLayer(GameManager::Layer_Monster);
      body->AddComponent<engine::BoxCollider>()->SetSize({6, 6, 0.2f});
    }
    return entity;
  }

  // Runs n frames and counts the positional hit sounds that started in them.
  void Run(int n) {
    const auto body = engine::Resources::Load<engine::AudioClip>("Audio/hit_body");
    const auto surface = engine::Resources::Load<engine::AudioClip>("Audio/hit_surface");
    for (int i = 0; i < n; ++i) {
      Frames(1);
      for (const auto& source : GameManager::sAudioSourceCache) {
        if (!source || !source->isPlaying() || source->time() != 0) continue;
        bodySounds += source->clip == body ? 1 : 0;
        surfaceSounds += source->clip == surface ? 1 : 0;
      }
    }
  }

  static Vector3 BonePosition(const WaterColumn& jet, size_t k) { return jet.bones()[k]->position(); }

  const engine::Color blue{0.2f, 0.4f, 1, 1};
  std::map<Entity*, int> damage;
  int bodySounds = 0;
  int surfaceSounds = 0;
};

// With atkHz 4 and 1/64 s frames, ticks fall in frames 1, 17, 33 and 49;
// the stream reaches 8 units ahead before frame 17, so three of them land.
constexpr int kSecond = 64;
constexpr int kLandingTicks = 3;

TEST_F(WaterColumnTest, TubeRingsSitOnTheirBonesScaledTowardTheFarEnd) {
  WaterColumn* jet = Jet(1);
  jet->gravity = 0;
  engine::SkinnedMeshRenderer* renderer = jet->skinnedMeshRenderer();
  const engine::Mesh& mesh = *renderer->sharedMesh;
  EXPECT_EQ(mesh.vertices().size(), 32u * 12);
  EXPECT_EQ(mesh.triangles().size(), 12u * 31 * 6);
  EXPECT_EQ(mesh.Validate(), "");
  EXPECT_FLOAT_EQ(mesh.uv()[6].x, 1);  // halfway round the ring
  EXPECT_FLOAT_EQ(mesh.uv()[12 * 31].y, 1);
  ASSERT_EQ(jet->bones().size(), 32u);
  EXPECT_EQ(jet->bones()[5]->parent(), jet->transform());
  EXPECT_EQ(jet->bones()[5]->gameObject()->name(), "bone");
  EXPECT_FALSE(renderer->enabled());

  jet->Shoot(kNozzle, kAhead);
  EXPECT_TRUE(renderer->enabled());
  Run(kSecond);
  // Straight along z, one unit apart within the 15.5 units the stream's
  // points span, each ring around its bone at its scale; the bones beyond
  // wait on the last one placed.
  std::vector<Vector3> positions, normals;
  renderer->BakeWorldPose(positions, normals);
  const float scales[] = {0.5f, 0.5f + 0.5f * std::sin(glm::pi<float>() / 4), 1, 1, 1.1f, 2.2f};
  const size_t rings[] = {0, 1, 2, 3, 4, 15};
  for (size_t r = 0; r < 6; ++r) {
    SCOPED_TRACE(rings[r]);
    const Vector3 bone = BonePosition(*jet, rings[r]);
    EXPECT_NEAR(glm::distance(bone, kNozzle + kAhead * static_cast<float>(rings[r])), 0, 1e-3f);
    for (size_t j : {0u, 5u}) {
      const Vector3 vertex = positions[rings[r] * 12 + j];
      EXPECT_NEAR(glm::distance(vertex, bone), 0.15f * scales[r], 1e-3f);
      EXPECT_NEAR(vertex.z, bone.z, 1e-3f);
    }
  }
  EXPECT_NEAR(glm::distance(BonePosition(*jet, 31), kNozzle + kAhead * 15.0f), 0, 1e-3f);
  EXPECT_NEAR(glm::distance(positions[31 * 12], BonePosition(*jet, 31)), 0.15f * 3.8f, 1e-3f);
  EXPECT_NEAR(glm::dot(jet->bones()[31]->forward(), kAhead), 1, 1e-4f);
}

TEST_F(WaterColumnTest, StreamFollowsTheTurningMuzzleAndDroopsFurtherOut) {
  WaterColumn* jet = Jet(1);
  GameObject* muzzle = GameObject::Create("muzzle");
  muzzle->transform()->SetPosition(kNozzle);
  jet->Shoot(muzzle->transform());
  Run(kSecond);
  // Points fall once older than 0.25 s, i.e. beyond about 8 units.
  EXPECT_NEAR(BonePosition(*jet, 5).y, kNozzle.y, 1e-4f);
  EXPECT_LT(BonePosition(*jet, 14).y, kNozzle.y - 0.2f);
  EXPECT_LT(BonePosition(*jet, 14).z, 14);

  muzzle->transform()->SetEulerAngles({0, 90, 0});
  Run(4);
  // The near end lies along the new direction, the far end still along the old.
  EXPECT_NEAR(BonePosition(*jet, 1).x, 1, 1e-3f);
  EXPECT_NEAR(BonePosition(*jet, 1).z, 0, 1e-3f);
  EXPECT_GT(BonePosition(*jet, 10).z, 5);
  EXPECT_NEAR(glm::dot(jet->bones()[0]->forward(), Vector3(1, 0, 0)), 1, 1e-4f);

  // Paused, the stream holds still instead of shrinking into the nozzle.
  const Vector3 far = BonePosition(*jet, 10);
  engine::Time::SetTimeScale(0);
  Run(40);
  EXPECT_EQ(BonePosition(*jet, 10), far);
  engine::Time::SetTimeScale(1);

  // A muzzle that goes away leaves the nozzle where it last was.
  engine::DestroyImmediate(muzzle);
  Run(40);
  EXPECT_NEAR(BonePosition(*jet, 1).x, 1, 1e-3f);
  EXPECT_TRUE(jet->isShooting());
}

TEST_F(WaterColumnTest, AStreamJustStartedCastsNothingUntilLongerThanASegment) {
  WaterColumn* jet = Jet(128);  // a tick every frame
  Wall("wall", 0.7f);
  jet->Shoot(kNozzle, kAhead);
  Run(1);
  for (size_t k = 0; k < 32; ++k) EXPECT_EQ(BonePosition(*jet, k), kNozzle);
  EXPECT_EQ(surfaceSounds, 0);
  Run(1);
  EXPECT_EQ(surfaceSounds, 1);
  EXPECT_NEAR(jet->GetEffectBuffer(0)->transform()->position().z, 0.7f, 1e-3f);
}

TEST_F(WaterColumnTest, WallsSplashEveryFrameAndPaintOnlyOnTicksWithOneSoundEach) {
  WaterColumn* jet = Jet(4);
  GameObject* near = Wall("near", 3.5f);
  GameObject* far = Wall("far", 6.5f);
  jet->Shoot(kNozzle, kAhead);
  Run(16);
  for (int frame = 16; frame < kSecond; ++frame) {
    Run(1);
    SCOPED_TRACE(frame);
    EXPECT_NEAR(jet->GetEffectBuffer(0)->transform()->position().z, 3.5f, 1e-3f);
    EXPECT_NEAR(jet->GetEffectBuffer(1)->transform()->position().z, 6.5f, 1e-3f);
  }
  // The pooled splash outlives its own effect's lifetime and is tinted.
  EXPECT_EQ(jet->GetEffectBuffer(0)->startColor, blue);
  EXPECT_EQ(surfaceSounds, kLandingTicks);
  EXPECT_EQ(bodySounds, 0);
  EXPECT_TRUE(damage.empty());
  for (GameObject* wall : {near, far})
    EXPECT_TRUE(wall->GetComponent<engine::MeshRenderer>()->material()->GetTexture("_AppendTex"));
}

TEST_F(WaterColumnTest, EveryEntityContactOfATickDealsDamageWithOneBodySound) {
  WaterColumn* jet = Jet(4, 7);
  // Two bodies of one monster lie across two segments: it takes both.
  Entity* twice = Monster("twice", {3.5f, 5.5f});
  Entity* once = Monster("once", {7.5f});
  jet->Shoot(kNozzle, kAhead);
  Run(kSecond);
  EXPECT_EQ(damage[twice], kLandingTicks * 2 * 7);
  EXPECT_EQ(damage[once], kLandingTicks * 7);
  EXPECT_EQ(bodySounds, kLandingTicks);
  EXPECT_EQ(surfaceSounds, 0);
}

TEST_F(WaterColumnTest, TheHeroIsNeverTouched) {
  WaterColumn* jet = Jet(64);
  Entity* hero = Monster("hero", {3.5f});
  hero->GetComponentInChildren<engine::BoxCollider>()->gameObject()->SetLayer(GameManager::Layer_Player);
  jet->Shoot(kNozzle, kAhead);
  Run(kSecond);
  EXPECT_TRUE(damage.empty());
}

TEST_F(WaterColumnTest, StopHidesTubeAndSplashesAtOnceAndTheCountdownRunsOnWhileOff) {
  WaterColumn* jet = Jet(4, 1);
  Wall("wall", 3.5f);
  jet->Shoot(kNozzle, kAhead);
  Run(20);  // ticks at 1 and 17
  jet->Stop();
  EXPECT_FALSE(jet->skinnedMeshRenderer()->enabled());
  EXPECT_EQ(jet->GetEffectBuffer(0)->transform()->position(), WaterColumn::kParkedPosition);
  jet->Stop();
  EXPECT_FALSE(jet->isShooting());
  const Vector3 far = BonePosition(*jet, 20);
  const int sounds = surfaceSounds;
  Run(20);
  EXPECT_EQ(BonePosition(*jet, 20), far);
  EXPECT_EQ(surfaceSounds, sounds);
  EXPECT_EQ(jet->GetEffectBuffer(0)->transform()->position(), WaterColumn::kParkedPosition);

  // The interval ran out while off, so the first frame after the start is
  // a tick (spent before the water lands) and the next lands 17 frames on;
  // a countdown held while off would have landed in frame 15.
  jet->Shoot(kNozzle, kAhead);
  EXPECT_TRUE(jet->skinnedMeshRenderer()->enabled());
  Run(17);
  EXPECT_EQ(surfaceSounds, sounds);
  Run(1);
  EXPECT_EQ(surfaceSounds, sounds + 1);
}

TEST_F(WaterColumnTest, ARateOfZeroOrBelowDealsNothingAndSaysSoOnce) {
  for (float rate : {0.0f, -2.0f, std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(rate);
    engine::LogCapture capture;
    WaterColumn* jet = Jet(rate);
    Entity* monster = Monster("monster", {3.5f});
    Wall("wall", 6.5f);
    jet->Shoot(kNozzle, kAhead);
    Run(kSecond);
    EXPECT_EQ(damage[monster], 0);
    EXPECT_EQ(surfaceSounds + bodySounds, 0);
    // The water still flows and splashes.
    EXPECT_NEAR(jet->GetEffectBuffer(0)->transform()->position().z, 6.5f, 1e-3f);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1);
    engine::DestroyImmediate(monster->gameObject());
    engine::DestroyImmediate(jet->gameObject());
  }
}

TEST_F(WaterColumnTest, CreateTintsTheTubeAndAMissingTemplateGivesNone) {
  WaterColumn* jet = WaterColumn::CreateForGun(blue, 3, 9, kSplash);
  ASSERT_TRUE(jet);
  EXPECT_EQ(jet->skinnedMeshRenderer()->material()->GetColor("_Color"), blue);
  EXPECT_EQ(jet->atk, 9);
  EXPECT_EQ(jet->atkHz, 3);
  EXPECT_EQ(jet->transform()->parent(), nullptr);
  engine::LogCapture capture;
  EXPECT_EQ(WaterColumn::Create("Entities/Cache/NoSuchJet", blue, 1, 1, kSplash), nullptr);
  EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "NoSuchJet"));
}

// The damage ticks of a second are as many at every frame rate the game
// accepts, whether or not its frames divide the rate's interval.
class WaterColumnRate : public WaterColumnTest, public ::testing::WithParamInterface<int> {};

TEST_P(WaterColumnRate, TicksAtItsRateInGameSeconds) {
  constexpr float kRate = 8.48f;  // the water gun's at its third level
  constexpr int kAtk = 1;
  WaterColumn* jet = Jet(kRate, kAtk);
  Entity* monster = Monster("monster", {3.5f});
  jet->Shoot(kNozzle, kAhead);
  const int fps = GetParam();
  for (int i = 0; i < fps; ++i) engine().Step(1.0f / static_cast<float>(fps));  // the water lands
  const int before = damage[monster];
  for (int i = 0; i < 3 * fps; ++i) engine().Step(1.0f / static_cast<float>(fps));
  EXPECT_NEAR(damage[monster] - before, 3 * kRate * kAtk, 1) << fps << " fps";
}

INSTANTIATE_TEST_SUITE_P(FrameRates, WaterColumnRate, ::testing::Values(10, 12, 15, 17, 19, 20, 23, 25, 53, 113, 240),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

class WaterColumnShapeTest : public testsupport::EngineTest {
 protected:
  WaterColumnShapeTest() { useScratchResources_ = true; }
};

// The shape becomes the mesh's and the stream's sizes: a hostile one is
// held to a triangle at the least and 256 rings of 64 at the most.
TEST_F(WaterColumnShapeTest, ATubeShapeOutOfRangeIsClampedWithAWarning) {
  const struct {
    const char *writtenRings, *writtenSides;
    size_t rings, sides;
  } shapes[] = {{"1", "0", 3, 3}, {"2147483647", "1e308", 256, 64}};
  for (const auto& shape : shapes) {
    SCOPED_TRACE(fmt::format("{} rings of {}", shape.writtenRings, shape.writtenSides));
    const std::string path = fmt::format("Jet{}", shape.rings);
    WriteResource(path + ".json", fmt::format(R"({{"components": [{{"type": "SkinnedMeshRenderer"}},
      {{"type": "WaterColumn", "fields": {{"columnarSegments": {}, "sectionSegments": {}}}}}]}})",
                                              shape.writtenRings, shape.writtenSides));
    engine::LogCapture capture;
    GameObject* made = engine::Instantiate(path);
    ASSERT_TRUE(made);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "WaterColumn.columnarSegments"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "WaterColumn.sectionSegments"));
    WaterColumn* jet = made->GetComponent<WaterColumn>();
    EXPECT_EQ(jet->bones().size(), shape.rings);
    EXPECT_EQ(jet->skinnedMeshRenderer()->sharedMesh->vertices().size(), shape.rings * shape.sides);
    EXPECT_EQ(jet->skinnedMeshRenderer()->sharedMesh->Validate(), "");
    jet->Shoot(kNozzle, kAhead);
    Frames(10);
    if (shape.rings == 3) {
      // Three points span one unit: the last bone waits at its end.
      EXPECT_NEAR(glm::distance(jet->bones()[1]->position(), kNozzle + kAhead), 0, 1e-3f);
      EXPECT_EQ(jet->bones()[2]->position(), jet->bones()[1]->position());
    }
    engine::DestroyImmediate(made);
  }
}

}  // namespace
