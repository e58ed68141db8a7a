#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <limits>

#include "engine/render/Graphics.h"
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
  DiscardPending();
  std::fill(pixels().begin(), pixels().end(), uint8_t{0});
  std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
}

void RenderTexture::QueueDraw(const Rect& quad, float radians, std::shared_ptr<const Texture> source,
                              const Color& tint, std::shared_ptr<const Texture> mask) {
  if (!source) return;
  const bool settled = !dynamic_cast<const RenderTexture*>(source.get()) &&
                       !(mask && dynamic_cast<const RenderTexture*>(mask.get()));
  if (!settled || queued_.size() >= kMostQueued) Settle();
  if (!settled) {
    Graphics::DrawTexture(*this, quad, radians, *source, tint, mask.get());
    return;
  }
  queued_.push_back({quad, radians, tint, std::move(source), std::move(mask)});
  SetPending();
}

void RenderTexture::DrawPending() const {
  auto& self = const_cast<RenderTexture&>(*this);
  for (const QueuedDraw& d : queued_) Graphics::DrawTexture(self, d.quad, d.radians, *d.source, d.tint, d.mask.get());
  queued_.clear();
}

void RenderTexture::DiscardPending() {
  Texture::DiscardPending();
  queued_.clear();
}

}  // namespace engine
