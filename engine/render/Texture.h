#pragma once
// A texture in memory: width, height and RGBA8 pixels, rows from the top.
// Decoded from PNG or JPEG bytes (stb_image) and written as PNG
// (stb_image_write). As a resource ("texture") it loads from ".png" or ".jpg".
#include <cstdint>
#include <span>
#include <vector>

#include "engine/assets/Resources.h"

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Texture {
 public:
  // Transparent black; sizes below 1 become 1.
  explicit Texture(int width = 2, int height = 2);

  static const ResourceKind& Kind();

  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<Rgba8>& pixels() const { return pixels_; }

  // Coordinates outside the texture read transparent black and are not written.
  Rgba8 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Rgba8 colour);

  // Replace size and pixels with the decoded image. Bytes that are not an
  // image of that format leave the texture unchanged and give false.
  bool LoadPng(std::span<const uint8_t> bytes);
  bool LoadJpg(std::span<const uint8_t> bytes);
  // PNG or JPEG, whichever the bytes are.
  bool LoadImage(std::span<const uint8_t> bytes);

  std::vector<uint8_t> EncodePng() const;

 private:
  int width_;
  int height_;
  std::vector<Rgba8> pixels_;
};

}  // namespace engine
