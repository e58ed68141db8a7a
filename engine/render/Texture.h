#pragma once
// A texture in memory: RGBA8 pixels, row 0 at the top (as image files store
// them). Decoded from PNG or JPEG bytes and written out as PNG, so every
// texture can be looked at.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

class Texture {
 public:
  // Transparent black; sizes below 1 become 1.
  Texture(int width, int height);

  // Resources "texture" (.png, .jpg, .jpeg).
  static const ResourceKind& Kind();
  // None, with the reason in `error`, when the bytes are not an image or it
  // is larger than kMaxSide on a side.
  static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static constexpr int kMaxSide = 8192;

  int width() const { return width_; }
  int height() const { return height_; }
  // width x height x 4 bytes, row by row from the top.
  const std::vector<uint8_t>& pixels() const { return pixels_; }
  std::vector<uint8_t>& pixels() { return pixels_; }

  // Points outside the texture read as transparent black and are not written.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);

  std::vector<uint8_t> EncodePng() const;

 private:
  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

}  // namespace engine
