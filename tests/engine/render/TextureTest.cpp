// Textures decoded from PNG and JPEG bytes, written as PNG, and loaded as resources.
#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

#include "engine/assets/Resources.h"
#include "engine/render/Texture.h"
#include "support/EngineTest.h"

namespace rendertest {
namespace {

using engine::Color;
using engine::Texture;

Texture Checker() {
  Texture t(3, 2);
  t.SetPixel(0, 0, {1, 0, 0, 1});
  t.SetPixel(2, 1, {0, 0, 1, 128 / 255.0f});
  return t;
}

TEST(Texture, PngRoundTripKeepsSizeAndPixels) {
  const Texture original = Checker();
  const std::vector<uint8_t> png = original.EncodePng();
  const auto loaded = Texture::Decode(png);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width(), 3);
  EXPECT_EQ(loaded->height(), 2);
  EXPECT_EQ(loaded->pixels(), original.pixels());
  EXPECT_NEAR(loaded->GetPixel(2, 1).a, 128 / 255.0f, 1e-6f);
  EXPECT_EQ(loaded->GetPixel(5, 5), Color(0, 0, 0, 0));
}

TEST(Texture, JpegDecodes) {
  std::vector<uint8_t> jpg;
  const std::vector<uint8_t> grey(8 * 8 * 3, 200);
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &jpg, 8, 8, 3, grey.data(), 90);
  const auto t = Texture::Decode(jpg);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 8);
  EXPECT_NEAR(t->GetPixel(4, 4).r, 200 / 255.0f, 3 / 255.0f);
  EXPECT_EQ(t->GetPixel(4, 4).a, 1);
}

TEST(Texture, BytesThatAreNoImageGiveNone) {
  std::vector<uint8_t> png = Checker().EncodePng();
  png.resize(png.size() / 2);  // cut off
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  std::string error;
  EXPECT_FALSE(Texture::Decode(png, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Texture::Decode(junk));
  EXPECT_FALSE(Texture::Decode({}));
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
