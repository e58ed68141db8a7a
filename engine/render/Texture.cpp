/*
 * Stores pixels as rows of bytes and converts them to and from colours, image files and PNG data.
 * Loading runs from Kind's callback into Decode, which checks structure and size before any pixel
 * is decoded; EncodePng goes the other way, through the Deflate hook. Reads and edits of single
 * pixels, copies and encoding go through pixels(), so that drawing still waiting on a texture is
 * included. Fill and assignment replace everything, so they discard the waiting drawing instead
 * and report the change themselves.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#include <stb/stb_image.h>
#include <zlib.h>

#include <cstdlib>
#include <new>

namespace {

// PNG's deflate through zlib at its fastest level: several times quicker
// than the writer's own, which counts when pictures of the screen are
// written by the hundred. The writer frees what this returns.
unsigned char* Deflate(unsigned char* data, int length, int* outLength, int /*quality*/) {
  // compressBound is the worst case, so the output cannot run out of room; compress2 then lowers
  // size to the bytes really written.
  uLongf size = compressBound(static_cast<uLong>(length));
  auto* out = static_cast<unsigned char*>(std::malloc(size));
  if (!out) return nullptr;
  if (compress2(out, &size, data, static_cast<uLong>(length), Z_BEST_SPEED) != Z_OK) {
    // On failure the writer gets only null, so the buffer has to be freed here.
    std::free(out);
    return nullptr;
  }
  *outLength = static_cast<int>(size);
  return out;
}

}  // namespace

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
// Must be defined before the include below, which compiles the writer's body with it.
#define STBIW_ZLIB_COMPRESS Deflate
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"
#include "engine/render/ImageCheck.h"

namespace engine {

namespace {

// Rounds to the nearest step instead of cutting off: 0.5 gives 127.5, stored as 128. Values
// outside 0 to 1 are clamped first, so the cast cannot wrap.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255)); }

}  // namespace

uint64_t Texture::NextVersion() {
  // Shared by all textures and threads. Numbers start at 1 and only have to be unique, so relaxed
  // ordering is enough.
  static std::atomic<uint64_t> next{0};
  return next.fetch_add(1, std::memory_order_relaxed) + 1;
}

Texture::Texture(int width, int height, TextureFormat format)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      format_(format),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_) * static_cast<size_t>(bytesPerPixel()), 0) {}

std::shared_ptr<const Texture> Texture::White() {
  // Made once, at the first call, and shared by later callers; it is const, so none of them can
  // repaint it for the others.
  static const std::shared_ptr<const Texture> white = [] {
    auto t = std::make_shared<Texture>(4, 4);
    t->Fill(Color(1));
    return t;
  }();
  return white;
}

const ResourceKind& Texture::Kind() {
  static const ResourceKind kind{
      "texture", {".png", ".jpg", ".jpeg"}, std::uint64_t{32} << 20, [](const std::string& path, std::string bytes) {
        std::string error;
        std::shared_ptr<const Texture> made =
            Decode({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, &error);
        // A failed decode is logged with its path and passed on as a null pointer.
        if (!made) Log::Error("texture '{}': {}", path, error);
        return std::shared_ptr<const void>(made);
      }};
  return kind;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string* error) {
  auto fail = [error](std::string why) {
    if (error) *error = std::move(why);
    return nullptr;
  };
  // The decoder takes its length as an int, so a larger buffer must be refused before the cast
  // below.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("no image data");
  if (std::optional<std::string> problem = ImageStructureProblem(bytes)) return fail(std::move(*problem));
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int length = static_cast<int>(bytes.size());
  int w = 0, h = 0, channels = 0;
  // Check the size before decoding, so a hostile header cannot ask for
  // gigabytes.
  if (!stbi_info_from_memory(data, length, &w, &h, &channels)) return fail(stbi_failure_reason());
  // The product is taken in 64 bits, as two large sides could overflow an int.
  if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || int64_t{w} * h > kMaxPixels)
    return fail("image size out of range");
  // The final 4 asks for RGBA whatever channels the file has. The copy below reads as many bytes
  // as the new texture holds, so the two must agree on four bytes a pixel.
  stbi_uc* decoded = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
  if (!decoded) return fail(stbi_failure_reason());
  auto texture = std::make_shared<Texture>(w, h);
  std::copy(decoded, decoded + texture->pixels_.size(), texture->pixels_.begin());
  stbi_image_free(decoded);
  return texture;
}

// Read through other.pixels(), not pixels_, so stamps waiting on the source are in the copy.
Texture::Texture(const Texture& other)
    : width_(other.width_), height_(other.height_), format_(other.format_), pixels_(other.pixels()) {}

Texture& Texture::operator=(const Texture& other) {
  if (this == &other) return *this;
  const std::vector<uint8_t>& from = other.pixels();
  // This texture's own waiting stamps belong to the old picture and would otherwise be drawn over
  // the copied one.
  DiscardPending();
  width_ = other.width_;
  height_ = other.height_;
  format_ = other.format_;
  pixels_ = from;
  Changed();
  return *this;
}

Color Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color(0);
  const size_t bpp = static_cast<size_t>(bytesPerPixel());
  // Rows follow one another without padding: in an RGBA texture 4 wide, pixel (1, 2) starts at
  // byte (2 x 4 + 1) x 4 = 36.
  const uint8_t* p = &pixels()[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp];
  if (format_ == TextureFormat::R8) return Color(p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1);
  return Color(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture::SetPixel(int x, int y, const Color& color) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const size_t bpp = static_cast<size_t>(bytesPerPixel());
  uint8_t* p = &pixels()[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * bpp];
  // Channels are stored in r, g, b, a order for as many bytes as a pixel has, so R8 keeps red
  // alone.
  for (size_t i = 0; i < bpp; ++i) p[i] = ToByte(color[static_cast<int>(i)]);
}

void Texture::Fill(const Color& color) {
  // Dropped before the bytes are written, so that no earlier stamp shows up on top of the fill.
  DiscardPending();
  Changed();
  if (format_ == TextureFormat::R8) {
    std::fill(pixels_.begin(), pixels_.end(), ToByte(color.r));
    return;
  }
  const uint8_t texel[4] = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  for (size_t i = 0; i < pixels_.size(); i += 4) std::copy(texel, texel + 4, &pixels_[i]);
}

std::vector<uint8_t> Texture::EncodePng() const {
  // Every row filtered against the row above: the writer's own choice tries
  // all five filters on every row, which costs four times as much for
  // files no smaller on pictures of the screen.
  static const bool upFilter = [] {
    // The filter is a global of the writer; setting it in a static's initializer does so once,
    // even when threads encode together.
    stbi_write_force_png_filter = 2;
    return true;
  }();
  (void)upFilter;
  std::vector<uint8_t> out;
  // The copy must not throw through the writer, which would keep its buffer.
  const bool encoded = stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        const auto* begin = static_cast<const uint8_t*>(data);
        try {
          bytes->insert(bytes->end(), begin, begin + size);
        } catch (const std::bad_alloc&) {
          // The writer still reports success after this, so the emptied vector is what tells the
          // caller of the failure.
          bytes->clear();
        }
      },
      &out, width_, height_, bytesPerPixel(), pixels().data(), width_ * bytesPerPixel());
  if (!encoded) out.clear();
  return out;
}

}  // namespace engine
