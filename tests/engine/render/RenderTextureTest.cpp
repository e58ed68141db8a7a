// Temporary render textures: the pool hands out, takes back and reuses.
#include "engine/render/RenderTexture.h"

#include <cmath>

#include "engine/render/RenderTexturePool.h"
#include "support/EngineTest.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::RenderTexture;
using engine::TextureFormat;

class RenderTexturePoolTest : public testsupport::EngineTest {};

TEST_F(RenderTexturePoolTest, ReleasedTextureIsHandedOutAgainClearedToItsOwnKindOnly) {
  auto a = RenderTexture::GetTemporary(64, 32, 24);
  auto b = RenderTexture::GetTemporary(64, 32, 24);
  EXPECT_NE(a, b);  // both in use
  EXPECT_TRUE(a->hasDepth());
  // Colour and depth are both dirtied so that the checks after reuse can tell a cleared texture
  // from one merely handed back.
  a->SetPixel(3, 3, Color(1));
  a->depth()[0] = 2;
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice: still one free entry
  EXPECT_EQ(engine::RenderTexturePool::Current().free(), 1u);

  // The free entry has the same size but a 24-bit depth buffer, so neither this request nor the R8
  // one may take it. It must still be free for the exact match that follows.
  EXPECT_NE(RenderTexture::GetTemporary(64, 32, 0), a);                     // no depth
  EXPECT_NE(RenderTexture::GetTemporary(64, 32, 24, TextureFormat::R8), a);  // other format
  auto again = RenderTexture::GetTemporary(64, 32, 24);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->GetPixel(3, 3), Color(0));
  // Cleared depth is infinity, so any surface drawn later is nearer.
  EXPECT_TRUE(std::isinf(again->depth()[0]));
  EXPECT_NE(RenderTexture::GetTemporary(64, 32, 24), a);  // in use again
}

TEST_F(RenderTexturePoolTest, TexturesFromElsewhereAreNotTakenIn) {
  auto own = std::make_shared<RenderTexture>(8, 8, 0, TextureFormat::RGBA32);
  RenderTexture::ReleaseTemporary(own);
  RenderTexture::ReleaseTemporary(nullptr);
  // The pool takes back only what it handed out, and a null release is ignored.
  EXPECT_EQ(engine::RenderTexturePool::Current().free(), 0u);
  EXPECT_NE(RenderTexture::GetTemporary(8, 8, 0), own);
}

TEST(RenderTextureFormat, SingleChannelTextureKeepsRedAndWritesAGreyPng) {
  RenderTexture r8(2, 1, 0, TextureFormat::R8);
  r8.SetPixel(1, 0, Color(0.6f, 0.1f, 0.1f, 0.2f));
  // R8 stores one byte per pixel, so 2 x 1 pixels are 2 bytes. Reading spreads red over green and
  // blue and gives alpha 1, whatever alpha was written.
  EXPECT_EQ(r8.pixels().size(), 2u);
  EXPECT_NEAR(r8.GetPixel(1, 0).g, 0.6f, 1 / 255.0f);
  EXPECT_EQ(r8.GetPixel(1, 0).a, 1);
  const auto png = engine::Texture::Decode(r8.EncodePng());
  ASSERT_TRUE(png);
  EXPECT_NEAR(png->GetPixel(1, 0).b, 0.6f, 1 / 255.0f);
  EXPECT_EQ(png->GetPixel(0, 0), Color(0, 0, 0, 1));
}

}  // namespace
}  // namespace rendertest
