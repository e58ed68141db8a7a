// Snapshoot: a camera's view as a new texture, checked by the pixels of its
// PNG.
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexturePool.h"
#include "engine/render/Renderer.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"
#include "support/MeshFixtures.h"

namespace {

using engine::Color;

class Snapshoot : public testsupport::EngineTest {};

TEST_F(Snapshoot, PngShowsTheCubeBeforeTheCameraAndTheCameraKeepsItsTarget) {
  engine::GameObject* eye = engine::GameObject::Create("camera");
  eye->transform()->SetPosition({0, 0, -5});
  auto* camera = eye->AddComponent<engine::Camera>();
  camera->backgroundColor = Color(0, 0, 1, 1);
  // The camera gets a target of its own, in a size unlike the shot's, so the test can see that it
  // is put back and left untouched.
  auto own = std::make_shared<engine::RenderTexture>(8, 8, 0, engine::TextureFormat::RGBA32);
  camera->targetTexture = own;
  // Direct light of 0.8 and ambient light of 0.2 add up to 1 on a face lit head-on, so it shows
  // the material's yellow undimmed and can be compared exactly.
  engine::GameObject::Create("sun")->AddComponent<engine::Light>()->intensity = 0.8f;
  engine::RenderSettings::Current().ambientLight = Color(0.2f, 0.2f, 0.2f, 1);

  engine::GameObject* cube = engine::GameObject::Create("cube");
  cube->AddComponent<engine::MeshFilter>()->mesh = testsupport::Cube(1);
  auto material = std::make_shared<engine::Material>("Standard");
  material->SetColor("_Color", Color(1, 1, 0, 1));
  cube->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(material);

  const auto shot = TovUtils::Snapshoot(camera, 48, 32);
  ASSERT_TRUE(shot);
  EXPECT_EQ(camera->targetTexture, own);
  // The target borrowed for the shot must have gone back to the pool.
  EXPECT_EQ(engine::RenderTexturePool::Current().inUse(), 0u);
  EXPECT_EQ(own->GetPixel(4, 4), Color(0));  // not drawn into

  const auto png = engine::Texture::Decode(shot->EncodePng());
  ASSERT_TRUE(png);
  EXPECT_EQ(png->width(), 48);
  EXPECT_EQ(png->height(), 32);
  // The front face spans columns 21 to 26 and rows 13 to 18 (aspect 1.5).
  EXPECT_EQ(png->GetPixel(24, 16), Color(1, 1, 0, 1));
  // A corner pixel of the face. The next two checks lie one column and one row outside it, so a
  // picture shifted or scaled by a single pixel fails. The face reaches three pixels to either
  // side of the middle of the 48 by 32 image.
  EXPECT_EQ(png->GetPixel(21, 13), Color(1, 1, 0, 1));
  EXPECT_EQ(png->GetPixel(20, 16), Color(0, 0, 1, 1));
  EXPECT_EQ(png->GetPixel(24, 19), Color(0, 0, 1, 1));
  EXPECT_EQ(png->GetPixel(0, 0), Color(0, 0, 1, 1));

  // Without a camera the result is a null texture.
  EXPECT_EQ(TovUtils::Snapshoot(nullptr, 8, 8), nullptr);
}

}  // namespace
