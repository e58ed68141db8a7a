#pragma once
// A texture in memory: 8-bit RGBA or single-channel (R8) pixels, row 0 at
// the top (as image files store them). Decoded from PNG or JPEG bytes and
// written out as PNG, so every texture can be looked at.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Math.h"

namespace engine {

enum class TextureFormat { RGBA32, R8 };

class Texture {
 public:
  // Transparent black (R8: 0); sizes below 1 become 1.
  Texture(int width, int height, TextureFormat format = TextureFormat::RGBA32);

  // Resources "texture" (.png, .jpg, .jpeg).
  static const ResourceKind& Kind();
  // None, with the reason in `error`, when the bytes are not an image, it
  // is larger than kMaxSide on a side or holds more than kMaxPixels (a few
  // kilobytes of compressed data can ask for any size). Decoded images are
  // RGBA32.
  static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string* error = nullptr);
  static constexpr int kMaxSide = 8192;
  static constexpr int64_t kMaxPixels = 2048 * 2048;
  // An opaque white texture shared by everything that fills from white.
  static std::shared_ptr<const Texture> White();

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  int bytesPerPixel() const { return format_ == TextureFormat::R8 ? 1 : 4; }
  // width x height x bytesPerPixel bytes, row by row from the top. Draws
  // still queued on the texture are done first.
  const std::vector<uint8_t>& pixels() const {
    Settle();
    return pixels_;
  }
  std::vector<uint8_t>& pixels() {
    Settle();
    Changed();
    return pixels_;
  }
  // Changes whenever the pixels may have: on every call that can write them
  // (a write through pixels() counts as made at the call). Never the same
  // for two states of any textures of the process, so what was worked out
  // from a texture's pixels can be kept under it without going stale.
  uint64_t version() const { return version_; }

  // Points outside the texture read as transparent black and are not
  // written. An R8 texel reads as an opaque grey and keeps a colour's red.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& color);
  // Every texel set to the colour.
  void Fill(const Color& color);

  // RGBA32 as RGBA, R8 as grey.
  std::vector<uint8_t> EncodePng() const;

  // A copy takes the pixels with every queued draw done.
  Texture(const Texture& other);
  Texture& operator=(const Texture& other);
  virtual ~Texture() = default;

 protected:
  // Marks draws queued on the texture (a render texture's stamps), which
  // DrawPending does before the pixels are next read or written.
  void SetPending() const { pending_ = true; }
  virtual void DrawPending() const {}
  // Forgets the queued draws: the pixels are about to be overwritten whole.
  virtual void DiscardPending() { pending_ = false; }
  // Runs f on the pixels as they stand, the queued draws left waiting.
  template <typename F>
  void Settled(F&& f) {
    const bool pending = pending_;
    pending_ = false;
    f();
    pending_ = pending;
  }
  // Does the queued draws, if any.
  void Settle() const {
    if (!pending_) return;
    pending_ = false;  // drawing uses the pixels, which must not start this again
    DrawPending();
  }

 private:
  void Changed() { version_ = NextVersion(); }
  static uint64_t NextVersion();

  int width_;
  int height_;
  TextureFormat format_;
  std::vector<uint8_t> pixels_;
  mutable bool pending_ = false;
  uint64_t version_ = NextVersion();
};

}  // namespace engine
