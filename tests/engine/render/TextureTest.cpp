// Textures decoded from PNG and JPEG bytes, written as PNG, and loaded as resources.
#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

namespace rendertest {
namespace {

using engine::Rgba8;
using engine::Texture;

Texture Checker() {
  Texture t(3, 2);
  t.SetPixel(0, 0, {255, 0, 0, 255});
  t.SetPixel(2, 1, {0, 0, 255, 128});
  return t;
}

TEST(Texture, PngRoundTripKeepsSizeAndPixels) {
  const Texture original = Checker();
  const std::vector<uint8_t> png = original.EncodePng();
  Texture loaded;  // 2 x 2 until loaded
  ASSERT_TRUE(loaded.LoadPng(png));
  EXPECT_EQ(loaded.width(), 3);
  EXPECT_EQ(loaded.height(), 2);
  EXPECT_EQ(loaded.pixels(), original.pixels());
  EXPECT_EQ(loaded.GetPixel(2, 1), (Rgba8{0, 0, 255, 128}));
  EXPECT_EQ(loaded.GetPixel(5, 5), Rgba8{});
}

TEST(Texture, JpegDecodesAndEachLoaderTakesOnlyItsFormat) {
  std::vector<uint8_t> jpg;
  const std::vector<uint8_t> grey(8 * 8 * 3, 200);
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &jpg, 8, 8, 3, grey.data(), 90);
  Texture t;
  EXPECT_FALSE(t.LoadPng(jpg));
  ASSERT_TRUE(t.LoadJpg(jpg));
  EXPECT_EQ(t.width(), 8);
  EXPECT_NEAR(t.GetPixel(4, 4).r, 200, 3);
  EXPECT_EQ(t.GetPixel(4, 4).a, 255);
  EXPECT_FALSE(t.LoadJpg(Checker().EncodePng()));
}

TEST(Texture, BytesThatAreNoImageLeaveTheTextureAsItWas) {
  Texture t = Checker();
  std::vector<uint8_t> png = t.EncodePng();
  png.resize(png.size() / 2);  // cut off
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  EXPECT_FALSE(t.LoadImage(png));
  EXPECT_FALSE(t.LoadImage(junk));
  EXPECT_FALSE(t.LoadImage({}));
  EXPECT_EQ(t.width(), 3);
  EXPECT_EQ(t.pixels(), Checker().pixels());
}

class TextureResource : public testsupport::EngineTest {
 protected:
  TextureResource() { useScratchResources_ = true; }
};

TEST_F(TextureResource, LoadsByPathAsItsOwnKind) {
  const std::vector<uint8_t> png = Checker().EncodePng();
  WriteResource("UI/icon.png", std::string(png.begin(), png.end()));
  WriteResource("UI/icon.txt", "same stem");
  WriteResource("UI/broken.png", "not an image");
  const auto texture = engine::Resources::Load<Texture>("UI/icon");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->width(), 3);
  EXPECT_FALSE(engine::Resources::Load<Texture>("UI/broken"));
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "UI/broken"));
}

}  // namespace
}  // namespace rendertest
