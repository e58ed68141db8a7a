#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

// The stb implementations live in this one source; their code is not ours,
// so our warning flags do not apply to it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wall"
#pragma GCC diagnostic ignored "-Wextra"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define STBI_NO_STDIO
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#define STBI_WRITE_NO_STDIO
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

bool IsJpg(std::span<const uint8_t> bytes) { return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF; }

// Refuses images whose pixel count would not fit our buffers.
constexpr long long kMaxPixels = 1LL << 26;

}  // namespace

Texture::Texture(int width, int height)
    : width_(std::max(width, 1)), height_(std::max(height, 1)), pixels_(static_cast<size_t>(width_) * height_) {}

const ResourceKind& Texture::Kind() {
  static const ResourceKind kind{"texture", {".png", ".jpg"}, [](const std::string& path, std::string bytes) {
                                   auto texture = std::make_shared<Texture>();
                                   const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
                                   if (!texture->LoadImage({data, bytes.size()})) {
                                     Log::Error("texture '{}' is not a PNG or JPEG image", path);
                                     return std::shared_ptr<const void>();
                                   }
                                   return std::shared_ptr<const void>(std::shared_ptr<const Texture>(std::move(texture)));
                                 }};
  return kind;
}

Rgba8 Texture::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel(int x, int y, Rgba8 colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + x] = colour;
}

bool Texture::LoadPng(std::span<const uint8_t> bytes) { return IsPng(bytes) && LoadImage(bytes); }
bool Texture::LoadJpg(std::span<const uint8_t> bytes) { return IsJpg(bytes) && LoadImage(bytes); }

bool Texture::LoadImage(std::span<const uint8_t> bytes) {
  if ((!IsPng(bytes) && !IsJpg(bytes)) || bytes.size() > static_cast<size_t>(INT32_MAX)) return false;
  int w = 0, h = 0, channels = 0;
  if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels)) return false;
  if (w < 1 || h < 1 || static_cast<long long>(w) * h > kMaxPixels) return false;
  stbi_uc* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (!decoded) return false;
  width_ = w;
  height_ = h;
  pixels_.resize(static_cast<size_t>(w) * h);
  std::memcpy(pixels_.data(), decoded, pixels_.size() * sizeof(Rgba8));
  stbi_image_free(decoded);
  return true;
}

std::vector<uint8_t> Texture::EncodePng() const {
  static_assert(sizeof(Rgba8) == 4);
  std::vector<uint8_t> out;
  auto write = [](void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(context);
    const auto* begin = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
  };
  if (!stbi_write_png_to_func(write, &out, width_, height_, 4, pixels_.data(), width_ * 4)) {
    Log::Error("PNG encoding of a {}x{} texture failed", width_, height_);
    out.clear();
  }
  return out;
}

}  // namespace engine
