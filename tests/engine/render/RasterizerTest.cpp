// The CPU rasterizer, by the pixels of a known scene: a unit cube 5 units
// before a camera with a 60 degree view on a 64 x 64 target covers the
// pixels 26 to 37 across and down (its front face spans 25.84 to 38.16).
#include "engine/render/Rasterizer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "support/EngineTest.h"
#include "support/MeshFixtures.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Texture;
using engine::Vector3;

class RasterizerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* object = GameObject::Create("camera");
    object->transform()->SetPosition({0, 0, -5});
    camera = object->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0, 0, 0, 1);
    camera->targetTexture = std::make_shared<engine::RenderTexture>(64, 64, 24, engine::TextureFormat::RGBA32);
    // Light along the view: the front face gets all of it.
    light = GameObject::Create("sun")->AddComponent<engine::Light>();
    light->intensity = 0.5f;
    engine::RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f, 1);
  }

  GameObject* Box(const char* name, Vector3 at, float side, Color color) {
    GameObject* box = GameObject::Create(name);
    box->transform()->SetPosition(at);
    box->AddComponent<engine::MeshFilter>()->mesh = testsupport::Cube(side);
    auto material = std::make_shared<engine::Material>("Standard");
    material->SetColor("_Color", color);
    box->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
    return box;
  }

  Color Pixel(int x, int y) {
    camera->Render();
    return camera->targetTexture->GetPixel(x, y);
  }
  static void ExpectColor(const Color& actual, const Color& expected) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(actual[i], expected[i], 1.5f / 255) << i;
  }

  engine::Camera* camera = nullptr;
  engine::Light* light = nullptr;
};

TEST_F(RasterizerTest, KnownCubeCoversItsProjectedSquareLitByAmbientAndLight) {
  Box("cube", {0, 0, 0}, 1, Color(1, 0, 0, 1));
  camera->Render();
  const Texture& image = *camera->targetTexture;
  const Color lit(0.7f, 0, 0, 1);  // 0.2 ambient + 0.5 light, full on
  for (int i : {26, 32, 37}) {
    ExpectColor(image.GetPixel(i, 32), lit);
    ExpectColor(image.GetPixel(32, i), lit);
  }
  for (int i : {25, 38}) {
    ExpectColor(image.GetPixel(i, 32), Color(0, 0, 0, 1));
    ExpectColor(image.GetPixel(32, i), Color(0, 0, 0, 1));
  }
  EXPECT_NEAR(camera->targetTexture->depth()[32 * 64 + 32], 4.5f, 1e-3f);

  // Turned away from the light: ambient only.
  light->transform()->SetEulerAngles({0, 180, 0});
  ExpectColor(Pixel(32, 32), Color(0.2f, 0, 0, 1));
}

TEST_F(RasterizerTest, NearerSurfacesHideFartherOnesWhateverTheOrder) {
  Box("near", {0.5f, 0, -1}, 0.5f, Color(0, 1, 0, 1));
  Box("far", {0, 0, 0}, 1, Color(1, 0, 0, 1));
  camera->Render();
  const Texture& image = *camera->targetTexture;
  EXPECT_GT(image.GetPixel(36, 32).g, 0.5f);
  EXPECT_EQ(image.GetPixel(36, 32).r, 0);
  EXPECT_GT(image.GetPixel(27, 32).r, 0.5f);
}

TEST_F(RasterizerTest, TexturesAndPaintLayerMultiplyTheColourAndFogFades) {
  GameObject* box = Box("cube", {0, 0, 0}, 1, Color(1));
  engine::Material* material = box->GetComponent<engine::MeshRenderer>()->material();
  auto main = std::make_shared<Texture>(2, 2);
  main->Fill(Color(1, 0.5f, 1, 1));
  auto paint = std::make_shared<engine::RenderTexture>(4, 4, 0, engine::TextureFormat::RGBA32);
  paint->Fill(Color(1));
  // Paint over the top half of the second UV set (v = 1 at the top row).
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) paint->SetPixel(x, y, Color(0, 0, 1, 1));
  material->SetTexture("_MainTex", main);
  material->SetTexture("_AppendTex", paint);
  camera->Render();
  const Texture& image = *camera->targetTexture;
  ExpectColor(image.GetPixel(32, 36), Color(0.7f, 0.35f, 0.7f, 1));  // lower half: unpainted
  ExpectColor(image.GetPixel(32, 28), Color(0, 0, 0.7f, 1));         // upper half: painted blue

  engine::RenderSettings& settings = engine::RenderSettings::Current();
  settings.fog = true;
  settings.fogMode = engine::FogMode::Linear;
  settings.fogStartDistance = 0;
  settings.fogEndDistance = 10;
  settings.fogColor = Color(1, 1, 1, 1);
  // At depth 4.5: 55% of the surface, 45% of the fog.
  ExpectColor(Pixel(32, 36), Color(0.45f + 0.55f * 0.7f, 0.45f + 0.55f * 0.35f, 0.45f + 0.55f * 0.7f, 1));
}

TEST_F(RasterizerTest, OnlyActiveEnabledRenderersOnSeenLayersAreDrawn) {
  GameObject* hidden = Box("hidden", {0, 0, 0}, 1, Color(1, 0, 0, 1));
  hidden->SetActive(false);
  GameObject* off = Box("off", {0, 0, 0}, 1, Color(1, 0, 0, 1));
  off->GetComponent<engine::MeshRenderer>()->SetEnabled(false);
  GameObject* culled = Box("culled", {0, 0, 0}, 1, Color(1, 0, 0, 1));
  culled->SetLayer(5);
  camera->cullingMask = ~(1 << 5);
  auto sky = std::make_shared<engine::Material>("Skybox/Color");
  sky->SetColor("_Tint", Color(0, 0, 1, 1));
  engine::RenderSettings::Current().skybox = sky;
  ExpectColor(Pixel(32, 32), Color(0, 0, 1, 1));
}

TEST_F(RasterizerTest, SurfacesThroughTheNearPlaneAreClippedThere) {
  // A floor under the camera reaching far behind and ahead of it.
  GameObject* floor = GameObject::Create("floor");
  floor->transform()->SetPosition({0, -1, 0});
  floor->AddComponent<engine::MeshFilter>()->mesh = testsupport::Square(400);
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetColor("_Color", Color(0, 1, 0, 1));
  floor->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);
  light->transform()->SetEulerAngles({90, 0, 0});  // straight down
  camera->Render();
  const Texture& image = *camera->targetTexture;
  ExpectColor(image.GetPixel(32, 63), Color(0, 0.7f, 0, 1));  // the floor below the horizon
  ExpectColor(image.GetPixel(32, 0), Color(0, 0, 0, 1));
  ExpectColor(image.GetPixel(32, 31), Color(0, 0, 0, 1));     // just above the horizon

  // With no near distance the floor reaches the camera's own plane.
  camera->nearClipPlane = 0;
  ExpectColor(Pixel(32, 63), Color(0, 0.7f, 0, 1));
}

}  // namespace
}  // namespace rendertest
