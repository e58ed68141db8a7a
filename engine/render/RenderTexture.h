#pragma once
// A texture that is drawn into: by the CPU drawing calls (Graphics) and by
// cameras (Rasterizer). With a depth buffer when made with depth bits, which
// holds each pixel's camera-space depth (cleared to +infinity).
//
// Temporary render textures come from the current engine's pool: a texture
// given back with ReleaseTemporary is handed out again to a later request of
// the same size, depth and format, cleared. Code may keep a released
// texture (a material may still show it), but it must not draw into it.
#include <memory>
#include <vector>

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

 private:
  std::vector<float> depth_;
};

}  // namespace engine
