#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <limits>

#include "engine/render/RenderTexturePool.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height, int depthBits, TextureFormat format)
    : Texture(width, height, format) {
  if (depthBits > 0)
    depth_.assign(static_cast<size_t>(this->width()) * static_cast<size_t>(this->height()),
                  std::numeric_limits<float>::infinity());
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits,
                                                           TextureFormat format) {
  return RenderTexturePool::Current().Get(width, height, depthBits, format);
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture) {
  RenderTexturePool::Current().Release(texture);
}

void RenderTexture::Clear() {
  std::fill(pixels().begin(), pixels().end(), uint8_t{0});
  std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
}

}  // namespace engine
