#pragma once
// A texture that is drawn into: by the CPU drawing calls (Graphics) and by
// cameras (Rasterizer). With a depth buffer when made with depth bits, which
// holds each pixel's camera-space depth (cleared to +infinity).
//
// Temporary render textures come from the current engine's pool: a texture
// given back with ReleaseTemporary is handed out again to a later request of
// the same size, depth and format, cleared. Code may keep a released
// texture (a material may still show it), but it must not draw into it.
//
// Stamps may be queued instead of drawn: they are drawn in order, exactly
// as Graphics::DrawTexture draws them, when the pixels are next read or
// written, so a texture that nothing reads in a frame costs that frame
// only the queueing. Clearing or filling forgets the queued stamps.
#include <memory>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
 public:
  // depthBits 0 has no depth buffer; any other value has one.
  RenderTexture(int width, int height, int depthBits, TextureFormat format);

  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBits,
                                                     TextureFormat format = TextureFormat::RGBA32);
  // Gives a temporary texture back to the pool; none, a texture not from
  // the pool or one already released is ignored.
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);

  bool hasDepth() const { return !depth_.empty(); }
  // width x height depths, row by row from the top; empty without depth.
  std::vector<float>& depth() { return depth_; }
  const std::vector<float>& depth() const { return depth_; }

  // Transparent black and infinitely far.
  void Clear();

  // Graphics::DrawTexture of the source (and mask) into this texture, done
  // when the pixels are next used. The queue keeps the textures alive; a
  // source that is itself a render texture (whose pixels may still change)
  // is drawn at once.
  void QueueDraw(const Rect& quad, float radians, std::shared_ptr<const Texture> source, const Color& tint,
                 std::shared_ptr<const Texture> mask = nullptr);
  size_t queuedDraws() const { return queued_.size(); }
  // At most this many stamps wait; past that, each new one draws the oldest.
  static constexpr size_t kMostQueued = 8192;

 private:
  struct QueuedDraw {
    Rect quad;
    float radians;
    Color tint;
    std::shared_ptr<const Texture> source, mask;
  };
  void DrawPending() const override;
  void DiscardPending() override;

  std::vector<float> depth_;
  // Drawn in order from the oldest (a ring once full), then emptied keeping
  // its room, so steady stamping allocates nothing.
  mutable std::vector<QueuedDraw> queued_;
  mutable size_t oldest_ = 0;
};

}  // namespace engine
