/*
 * Moves render textures between a free list and an in-use list. Get reuses a matching free texture
 * or makes one, and Release moves it back.
 */
#include "engine/render/RenderTexturePool.h"

#include <algorithm>

namespace engine {

std::shared_ptr<RenderTexture> RenderTexturePool::Get(int width, int height, int depthBits, TextureFormat format) {
  // The same minimum as Texture's constructor, so a request for width 0 can match a pooled texture
  // of width 1.
  width = std::max(width, 1);
  height = std::max(height, 1);
  const bool wantsDepth = depthBits > 0;
  auto match = std::find_if(free_.begin(), free_.end(), [&](const std::shared_ptr<RenderTexture>& t) {
    return t->width() == width && t->height() == height && t->hasDepth() == wantsDepth && t->format() == format;
  });
  std::shared_ptr<RenderTexture> texture;
  if (match != free_.end()) {
    texture = *match;
    free_.erase(match);
    texture->Clear();
  } else {
    texture = std::make_shared<RenderTexture>(width, height, depthBits, format);
  }
  inUse_.push_back(texture);
  return texture;
}

void RenderTexturePool::Release(const std::shared_ptr<RenderTexture>& texture) {
  auto it = std::find(inUse_.begin(), inUse_.end(), texture);
  // A second release stops here; otherwise the texture would be listed free twice and reach two
  // users.
  if (!texture || it == inUse_.end()) return;
  inUse_.erase(it);
  free_.push_back(texture);
}

}  // namespace engine
