// The paint system, by the pixels of its layers: stamps where the second UV
// set says, layers made from white at the first splat and given back on
// Release, nothing on other shaders, growing splats, pictures and their
// check points.
#include "combat/SplatManager.h"

#include <algorithm>

#include "combat/SplatAnimatedNode.h"
#include "combat/SplatDecalProjection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/MeshFixtures.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::RenderTexture;
using engine::Texture;
using engine::Vector3;
using TexturePtr = std::shared_ptr<const Texture>;

// One flat colour gives the same value wherever a stamp samples it, so the side matters just where
// a test compares sizes.
TexturePtr Solid(const Color& color, int side = 4) {
  auto t = std::make_shared<Texture>(side, side);
  t->Fill(color);
  return t;
}

// Fixture that builds paintable floors, finds hits on them by ray and reads the results back from
// the textures bound to the floor's material. A floor spans 20 units with its centre at uv 0.5, so
// a world x maps to u = 0.5 + x / 20: x = 9 gives u = 0.95.
class SplatTest : public testsupport::EngineTest {
 protected:
  // A paintable floor of 20 units (or one with another shader) at a height.
  GameObject* MakeFloor(const char* name, float y, const char* shader = SplatManager::kRenderedShader) {
    GameObject* floor = GameObject::Create(name);
    floor->transform()->SetPosition({0, y, 0});
    floor->AddComponent<engine::MeshFilter>()->mesh = testsupport::Square(20);
    auto material = std::make_shared<engine::Material>(shader);
    // Mid grey differs from the white of a fresh layer, so a copy of this texture can be told from
    // a blank one. Its side of 64 is the size the picture tests expect of the decal layer.
    material->SetTexture("_MainTex", Solid(Color(0.5f, 0.5f, 0.5f, 1), 64));
    floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    floor->AddComponent<engine::MeshCollider>();
    return floor;
  }

  // Casts straight down over 10 units, so with the default start it meets the topmost collider
  // between y = 5 and y = -5. A miss fails the test but does not stop it; the caller then goes on
  // with an unfilled hit.
  engine::RaycastHit HitAt(float x, float z, float fromY = 5) {
    engine::RaycastHit hit;
    EXPECT_TRUE(engine::Physics::Raycast(engine::Ray({x, fromY, z}, {0, -1, 0}), hit, 10));
    return hit;
  }

  static engine::Material* MaterialOf(GameObject* object) {
    return object->GetComponent<engine::MeshRenderer>()->material();
  }
  // Returns a bare pointer that keeps nothing alive: it stays good while the material holds the
  // texture. Comparing two such pointers shows whether a layer was reused or replaced, and null
  // means that nothing is bound under the name.
  static const Texture* Layer(GameObject* object, const char* name) {
    return MaterialOf(object)->GetTexture(name).get();
  }
  static size_t InUse() { return engine::RenderTexturePool::Current().inUse(); }

  // Pixels of the layer that differ from white.
  static int Painted(const Texture& layer) {
    // White is the colour of an untouched layer, so a white splat would count as no paint. The
    // tests therefore paint in red or blue.
    int count = 0;
    for (int y = 0; y < layer.height(); ++y)
      for (int x = 0; x < layer.width(); ++x) count += layer.GetPixel(x, y) != Color(1) ? 1 : 0;
    return count;
  }

  const Color red{1, 0, 0, 1};
  const TexturePtr square = Solid(Color(1));
  // The red channel is exactly 100 of 255, so the one-byte height layer must hold the byte 100
  // where stamped, against 255 where untouched.
  const TexturePtr bump = Solid(Color(100 / 255.0f, 0, 0, 1));
};

TEST_F(SplatTest, FirstSplatMakesWhiteLayersAndStampsTheSquareOfItsSecondUv) {
  GameObject* floor = MakeFloor("floor", 0);
  // The size is a share of the layer: 0.15 x 1024 = 153.6 pixels, centred on 512 because the hit
  // at the origin has uv (0.5, 0.5).
  SplatManager::instance().Draw(HitAt(0, 0), square, bump, red, 0.15f, 0);
  const Texture* colour = Layer(floor, "_AppendTex");
  const Texture* height = Layer(floor, "_BrushHeightmap");
  ASSERT_TRUE(colour && height);
  EXPECT_EQ(colour->width(), 1024);
  EXPECT_EQ(colour->format(), engine::TextureFormat::RGBA32);
  EXPECT_EQ(height->format(), engine::TextureFormat::R8);
  // 435.2 to 588.8: the pixels whose centres lie inside.
  for (int i : {435, 512, 588}) {
    EXPECT_EQ(colour->GetPixel(i, 512), red) << i;
    EXPECT_EQ(colour->GetPixel(512, i), red) << i;
    // The height layer has one byte a pixel, so row i, column 512 lies at i x 1024 + 512.
    EXPECT_EQ(height->pixels()[static_cast<size_t>(i) * 1024 + 512], 100) << i;
  }
  for (int i : {434, 589}) {
    EXPECT_EQ(colour->GetPixel(i, 512), Color(1)) << i;
    EXPECT_EQ(height->pixels()[static_cast<size_t>(i) * 1024 + 512], 255) << i;
  }
  // Pixels 435 to 588 make 154 a side. The full count also catches stray paint that the samples
  // along the two middle lines would miss.
  EXPECT_EQ(Painted(*colour), 154 * 154);

  // A later splat reuses the layers; v is flipped (v = 1 is the top row).
  SplatManager::instance().Draw(HitAt(0, 9.5f), square, bump, Color(0, 0, 1, 1), 0.05f, 0);
  EXPECT_EQ(Layer(floor, "_AppendTex"), colour);
  // The colour layer and the height layer are the two textures taken from the pool; a second splat
  // on the same floor must not take more.
  EXPECT_EQ(InUse(), 2u);
  // z = 9.5 gives v = 0.975, which is row 25.6 counted from the top. The stamp is 51.2 pixels
  // high, so it covers rows 0 to 51 and row 30 lies inside; without the flip it would be at the
  // other end.
  EXPECT_EQ(colour->GetPixel(512, 30), Color(0, 0, 1, 1));
}

TEST_F(SplatTest, OtherShadersAndMissesTakeNoPaint) {
  GameObject* plain = MakeFloor("plain", 0, "Standard");
  SplatManager::instance().Draw(HitAt(0, 0), square, bump, red, 0.15f, 0);
  // The floor ends 10 units from the origin, so a ray at (50, 50) meets nothing.
  SplatManager::instance().DrawRay(engine::Ray({50, 5, 50}, {0, -1, 0}), red, 0.15f, false, 10,
                                   SplatManager::kDefaultSplat);
  EXPECT_EQ(InUse(), 0u);
  EXPECT_EQ(Layer(plain, "_AppendTex"), nullptr);
}

TEST_F(SplatTest, ReleaseGivesTheLayersBackAndTheNextLevelStartsFresh) {
  GameObject* first = MakeFloor("first", 0);
  // Starts from a point instead of a ray hit and uses the default splat rather than the solid
  // square, so the test asks for some paint and not for an exact count.
  SplatManager::instance().Draw2Floor({0, 0, 0}, red, 0.15f, false, SplatManager::kDefaultSplat);
  ASSERT_GT(Painted(*Layer(first, "_AppendTex")), 0);
  SplatManager::instance().Release();
  EXPECT_EQ(InUse(), 0u);
  // The two textures stay in the pool for reuse, still able to carry old paint. That is why the
  // next floor's layers are checked for white below.
  EXPECT_EQ(engine::RenderTexturePool::Current().free(), 2u);

  // Both floors lie at height 0, so the old one has to be gone at once, or the next downward ray
  // could meet it instead of the new one.
  engine::DestroyImmediate(first);
  GameObject* next = MakeFloor("next", 0);
  // Paints near a corner, at u = v = 0.95, to leave the centre free: the first floor was painted
  // there, and leftovers would show.
  SplatManager::instance().Draw(HitAt(9, 9), square, bump, red, 0.05f, 0);
  const Texture* colour = Layer(next, "_AppendTex");
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->GetPixel(512, 512), Color(1));  // no trace of the last level
  EXPECT_EQ(Painted(*colour), 51 * 51);  // 947.2 to 998.4
}

TEST_F(SplatTest, GrowingSplatStampsEveryFrameLargerAndEndsAtFullSize) {
  GameObject* floor = MakeFloor("floor", 0);
  engine::Time::SetTimeScale(0);
  SplatAnimatedNode* node = SplatAnimatedNode::Create(HitAt(0, 0), square, bump, red, 0.3f);
  ASSERT_NE(node, nullptr);
  // The node destroys itself when it has finished, so the raw pointer must not be used after
  // frames have run. The reference turns false instead.
  engine::Ref<SplatAnimatedNode> ref = node;
  Frames(5);  // no time passes: nothing is stamped, the node waits
  EXPECT_EQ(InUse(), 0u);
  ASSERT_TRUE(ref);

  engine::Time::SetTimeScale(1);
  std::vector<int> painted;
  // The limit of 20 keeps a node that never ends from hanging the test. The pass in which the node
  // goes is still counted, since the layer is read after the frame.
  while (ref && painted.size() < 20) {
    Frames(1);
    painted.push_back(Painted(*Layer(floor, "_AppendTex")));
  }
  EXPECT_FALSE(ref);
  // 0.15 s at 1/64 s a frame: ten stamps, each covering more.
  ASSERT_EQ(painted.size(), 10u);
  // Stamps add up on one layer, so the count may not fall. Sorting accepts equal neighbours; the
  // next check makes sure of real growth, with the first stamp under a twentieth of the last.
  EXPECT_TRUE(std::is_sorted(painted.begin(), painted.end()));
  EXPECT_LT(painted.front(), painted.back() / 20);
  // 307.2 squared is about 94372 pixels. A turned square's edges cut through pixels, so the count
  // may be off by 2 %, about 1887. Even at 45 degrees the square is 0.42 of the layer across and
  // is not clipped.
  const float full = 0.3f * 1024 * 0.3f * 1024;  // whatever the angle, the full square's area
  EXPECT_NEAR(static_cast<float>(painted.back()), full, full * 0.02f);
}

TEST_F(SplatTest, GrowingSplatOnAnObjectThatGoesStopsQuietly) {
  GameObject* floor = MakeFloor("floor", 0);
  engine::Ref<SplatAnimatedNode> ref = SplatAnimatedNode::Create(HitAt(0, 0), square, bump, red, 0.3f);
  Frames(2);
  // The collider that was hit goes while the floor and its renderer stay. Four frames in all are
  // far fewer than the ten a full growth takes, so the node's end comes from the loss and not from
  // finishing.
  engine::DestroyImmediate(floor->GetComponent<engine::MeshCollider>());
  Frames(2);
  EXPECT_FALSE(ref);
}

// Adds pictures to the floors. A picture's lists, size and rotation must be set before the next
// frame, because that is when it casts its ray, attaches itself to what it meets and lays out its
// check points.
class SplatDecalTest : public SplatTest {
 protected:
  // A picture facing down onto the floor from 1 unit above its centre.
  SplatDecalProjection* Picture(Vector3 at, float size, std::vector<TexturePtr> ghosts, std::vector<TexturePtr> decals) {
    GameObject* object = GameObject::Create("picture");
    object->transform()->SetPosition(at);
    // The up direction is world z, since the usual y axis would be parallel to the view and leave
    // the roll undefined.
    object->transform()->SetRotation(engine::LookRotation({0, -1, 0}, {0, 0, 1}));
    auto* projection = object->AddComponent<SplatDecalProjection>();
    projection->splatSize = size;
    projection->ghost = std::move(ghosts);
    projection->decal = std::move(decals);
    return projection;
  }
  // Check points are the picture's children, so the child count tells how many are still unpaid.
  static int CheckPoints(SplatDecalProjection* p) { return static_cast<int>(p->transform()->childCount()); }

  std::vector<Vector3> paid;
  void EngineStarted() override {
    // The event is static and reports for whichever picture pays, so the list gathers the rewards
    // of all pictures in a test, one position for each check point paid.
    SplatDecalProjection::onGetRewards.Add(this, [this](SplatDecalProjection*, Vector3 at) { paid.push_back(at); });
  }
};

TEST_F(SplatDecalTest, PictureIsDrawnOnTheMainUvAndCoveredByItsGridOfCheckPoints) {
  GameObject* floor = MakeFloor("floor", 0);
  SplatDecalProjection* picture = Picture({0, 1, 0}, 0.15f, {Solid(Color(0, 0, 1, 1))}, {Solid(Color(0, 1, 0, 1))});
  Frames(1);
  EXPECT_EQ(picture->transform()->parent(), floor->transform());
  EXPECT_NEAR(picture->transform()->position().y, 0, 1e-4f);
  // Five by five: the picture is 0.15 x 20 = 3 units wide, with points every 0.75 units from edge
  // to edge.
  EXPECT_EQ(CheckPoints(picture), 25);
  EXPECT_EQ(picture->template_(), SceneRewardTemplate::Tem("1001").get());

  engine::Material* material = MaterialOf(floor);
  const Texture* decal = material->GetTexture("_DecalTex").get();
  const Texture* ghost = material->GetTexture("_MainTex").get();
  ASSERT_TRUE(decal && ghost);
  EXPECT_EQ(material->GetTexture("_AppendTexNormalmap").get(), decal);
  EXPECT_EQ(decal->width(), 64);                             // the main texture's size
  EXPECT_EQ(decal->GetPixel(32, 32), Color(0, 1, 0, 1));     // the picture at uv (0.5, 0.5)
  // The picture covers 0.15 x 64 = 9.6 pixels around 32, roughly 27 to 37, so pixel 2 is well
  // outside it.
  EXPECT_EQ(decal->GetPixel(2, 2), Color(1));                // white elsewhere
  EXPECT_EQ(ghost->GetPixel(32, 32), Color(0, 0, 1, 1));     // ghost drawn on the main texture's copy
  // 0.5 has no exact value in eight bits, as it would be 127.5 of 255, hence the tolerance of one
  // step.
  EXPECT_NEAR(ghost->GetPixel(2, 2).r, 0.5f, 1 / 255.0f);
  EXPECT_FLOAT_EQ(material->GetFloat("_AppendTexNormalmapScale"), 0.6f);
}

TEST_F(SplatDecalTest, CheckPointsInReachPayOnceAndGoAtOnce) {
  GameObject* floor = MakeFloor("floor", 0);
  // A list with one null ghost still matches the one decal in number, so the picture is accepted;
  // an empty list is not.
  SplatDecalProjection* picture = Picture({0, 1, 0}, 0.15f, {nullptr}, {Solid(Color(0, 1, 0, 1))});
  Frames(1);
  ASSERT_EQ(CheckPoints(picture), 25);
  // Reach 1.5 from the centre, plus the check points' radius of 0.1: the
  // centre, its 4 and 4 diagonal neighbours at 0.75 steps, and the 4 at 1.5.
  SplatManager::instance().Draw(HitAt(0, 0), square, bump, red, 0.15f, 0);
  // 1 + 4 + 4 + 4 = 13. The next nearest, at (1.5, 0.75), are 1.68 away and beyond the reach of
  // 1.6, which leaves 8 of them and the 4 corners.
  EXPECT_EQ(paid.size(), 13u);
  EXPECT_EQ(CheckPoints(picture), 12);  // gone without waiting for the frame's end
  SplatManager::instance().Draw(HitAt(0, 0), square, bump, red, 0.15f, 0);
  EXPECT_EQ(paid.size(), 13u);
  (void)floor;
}

TEST_F(SplatDecalTest, CheckPointsOfAPictureOnAnotherObjectAreNotPaid) {
  MakeFloor("upper", 0.5f);  // painted
  GameObject* lower = MakeFloor("lower", 0);
  // A picture on the lower floor, reached from below it.
  SplatDecalProjection* picture = Picture({0, -1, 0}, 0.15f, {nullptr}, {Solid(Color(0, 1, 0, 1))});
  picture->transform()->SetRotation(engine::LookRotation({0, 1, 0}, {0, 0, 1}));
  Frames(1);
  ASSERT_EQ(picture->transform()->parent(), lower->transform());
  // The ray stops at the upper floor. The picture's centre is just 0.5 below the hit, well within
  // the reach of 1.5, so distance alone would pay; the check points are refused because they
  // belong to another object.
  SplatManager::instance().Draw(HitAt(0, 0), square, bump, red, 0.15f, 0);
  EXPECT_TRUE(paid.empty());
  EXPECT_EQ(CheckPoints(picture), 25);
}

TEST_F(SplatDecalTest, LargerPicturesHaveDenserGridsAndBadPictureListsAreSkipped) {
  MakeFloor("floor", 0);
  SplatDecalProjection* large = Picture({0, 1, 0}, 0.3f, {nullptr}, {Solid(Color(0, 1, 0, 1))});
  // An empty ghost list and, below, two ghosts for one decal are the two mismatches; neither
  // picture gets check points.
  SplatDecalProjection* noGhosts = Picture({1, 1, 0}, 0.15f, {}, {Solid(Color(0, 1, 0, 1))});
  SplatDecalProjection* tooMany = Picture({2, 1, 0}, 0.15f, {nullptr, nullptr}, {Solid(Color(0, 1, 0, 1))});
  SplatDecalProjection* missing = Picture({40, 1, 0}, 0.15f, {nullptr}, {Solid(Color(0, 1, 0, 1))});
  Frames(1);
  EXPECT_EQ(CheckPoints(large), 100);
  EXPECT_EQ(CheckPoints(noGhosts), 0);
  EXPECT_EQ(CheckPoints(tooMany), 0);
  EXPECT_EQ(CheckPoints(missing), 0);  // the ray met nothing
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "ghost images"));
}

TEST_F(SplatDecalTest, PictureOnASurfaceThatCannotTakeItStillLaysOutItsCheckPoints) {
  MakeFloor("plain", 0, "Standard");
  GameObject* bare = GameObject::Create("bare");  // a collider only
  bare->transform()->SetPosition({40, 0, 0});
  bare->AddComponent<engine::MeshCollider>()->SetSharedMesh(testsupport::Square(20));
  GameObject* untextured = MakeFloor("untextured", 0);
  untextured->transform()->SetPosition({80, 0, 0});
  untextured->GetComponent<engine::MeshRenderer>()->material()->SetTexture("_MainTex", nullptr);
  // The surfaces are 40 units apart and 20 wide, so each ray can meet just its own. Each picture
  // gets the full grid even though no layer can be made for it.
  for (float x : {0.0f, 40.0f, 80.0f}) {
    SplatDecalProjection* picture = Picture({x, 1, 0}, 0.15f, {nullptr}, {Solid(Color(0, 1, 0, 1))});
    Frames(1);
    EXPECT_EQ(CheckPoints(picture), 25) << x;
  }
  EXPECT_EQ(InUse(), 0u);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "'bare' skipped: it has no mesh renderer"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "'untextured' skipped: its material has no main texture"));
}

}  // namespace
