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

// The sides differ so that swapped width and height would show. The alpha of 128/255 falls exactly
// on a byte and survives the round trip.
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
  // A read outside the image gives transparent black; it neither wraps nor clamps to the edge.
  EXPECT_EQ(loaded->GetPixel(5, 5), Color(0, 0, 0, 0));
}

TEST(Texture, JpegDecodes) {
  std::vector<uint8_t> jpg;
  const std::vector<uint8_t> grey(8 * 8 * 3, 200);
  stbi_write_jpg_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        // The writer may deliver the file in several pieces, so each is appended to the vector
        // passed as context.
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &jpg, 8, 8, 3, grey.data(), 90);
  const auto t = Texture::Decode(jpg);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->width(), 8);
  // JPEG is lossy, so the grey may be off by up to three steps of 255. It stores no alpha, which
  // therefore reads as 1.
  EXPECT_NEAR(t->GetPixel(4, 4).r, 200 / 255.0f, 3 / 255.0f);
  EXPECT_EQ(t->GetPixel(4, 4).a, 1);
}

TEST(Texture, BytesThatAreNoImageGiveNone) {
  std::vector<uint8_t> png = Checker().EncodePng();
  png.resize(png.size() / 2);  // cut off
  // This starts like a PNG signature but breaks off, so matching the first bytes alone must not be
  // enough.
  const std::vector<uint8_t> junk = {0x89, 'P', 'N', 'G', 1, 2, 3};
  std::string error;
  EXPECT_FALSE(Texture::Decode(png, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(Texture::Decode(junk));
  EXPECT_FALSE(Texture::Decode({}));
}

// A PNG chunk with a made-up CRC (the decoder does not check it).
void Chunk(std::vector<uint8_t>& png, const char* type, uint32_t length, std::vector<uint8_t> data = {}) {
  // The length is written high byte first and is passed apart from the data, so a chunk can claim
  // more bytes than it holds.
  for (int shift = 24; shift >= 0; shift -= 8) png.push_back(static_cast<uint8_t>(length >> shift));
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  png.insert(png.end(), 4, 0);
}

// Builds the PNG signature and an IHDR chunk for a square image. Its 13 bytes are width and height
// at four bytes each, then the five format bytes.
std::vector<uint8_t> PngHeader(uint32_t side) {
  std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  std::vector<uint8_t> header;
  for (int i = 0; i < 2; ++i)
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<uint8_t>(side >> shift));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA
  Chunk(png, "IHDR", 13, header);
  return png;
}

// Headers that ask the decoder for more than the file holds are refused
// before it reserves or writes anything.
TEST(Texture, HostileHeadersAreRefusedBeforeDecoding) {
  std::vector<uint8_t> hugeChunk = PngHeader(64);
  // The chunk claims 0x7fffff00 bytes but carries two.
  Chunk(hugeChunk, "IDAT", 0x7fffff00, {0x78, 0xda});
  // 4096 x 4096 is over 16 million pixels. The chunk lengths here are consistent, so the size is
  // what gets refused.
  std::vector<uint8_t> tooManyPixels = PngHeader(4096);
  Chunk(tooManyPixels, "IDAT", 0);
  Chunk(tooManyPixels, "IEND", 0);
  // The segment length 19 covers its own two bytes, the table's id byte and 16 counts.
  std::vector<uint8_t> overfullHuffman = {0xff, 0xd8, 0xff, 0xc4, 0x00, 19, 0x00};
  overfullHuffman.insert(overfullHuffman.end(), 16, 17);  // 272 codes
  overfullHuffman.insert(overfullHuffman.end(), {0xff, 0xd9});
  std::vector<uint8_t> filledOverfullHuffman = {0xff, 0xff, 0xff};  // fill bytes before the start of image
  // The copy skips the first 0xff because the three fill bytes already include it, leaving ff ff
  // ff d8 before the table.
  filledOverfullHuffman.insert(filledOverfullHuffman.end(), overfullHuffman.begin() + 1, overfullHuffman.end());
  const struct {
    std::vector<uint8_t> bytes;
    std::string reason;
  } cases[] = {
      {hugeChunk, "a PNG chunk runs past the end of the file"},
      {tooManyPixels, "image size out of range"},
      {overfullHuffman, "a JPEG Huffman table holds more than 256 codes"},
      {filledOverfullHuffman, "a JPEG Huffman table holds more than 256 codes"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Texture::Decode(c.bytes, &error));
    // The whole message is compared, which shows that the intended check refused the file and not
    // some later decoding failure.
    EXPECT_EQ(error, c.reason);
  }
}

class TextureResource : public testsupport::EngineTest {
 protected:
  TextureResource() { useScratchResources_ = true; }
};

TEST_F(TextureResource, LoadsByPathAsItsOwnKind) {
  const std::vector<uint8_t> png = Checker().EncodePng();
  WriteResource("UI/icon.png", std::string(png.begin(), png.end()));
  // A text file with the same stem must not be picked up when a Texture is asked for.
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
