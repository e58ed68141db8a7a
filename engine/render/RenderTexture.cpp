/*
 * Keeps a drawable texture's pixels, depths and waiting stamps in step. QueueDraw stores a stamp
 * and marks the texture as pending; DrawPending later draws the queue into the pixels, and
 * DiscardPending forgets it. Temporary textures are passed through to the current engine's pool.
 * The queue and its oldest index are reset together, since the index only has meaning for a full
 * queue.
 */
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
  // Waiting stamps go first, or touching the pixels would draw them just to be wiped.
  DiscardPending();
  std::fill(pixels().begin(), pixels().end(), uint8_t{0});
  std::fill(depth_.begin(), depth_.end(), std::numeric_limits<float>::infinity());
}

void RenderTexture::QueueDraw(const Rect& quad, float radians, std::shared_ptr<const Texture> source,
                              const Color& tint, std::shared_ptr<const Texture> mask) {
  if (!source) return;
  const bool settled = !dynamic_cast<const RenderTexture*>(source.get()) &&
                       !(mask && dynamic_cast<const RenderTexture*>(mask.get()));
  if (!settled) {
    // Stamps queued earlier must land before this one, since it may cover them.
    Settle();
    Graphics::DrawTexture(*this, quad, radians, *source, tint, mask.get());
    return;
  }
  QueuedDraw draw{quad, radians, tint, std::move(source), std::move(mask)};
  if (queued_.size() < kMostQueued) {
    queued_.push_back(std::move(draw));
    SetPending();
    return;
  }
  // Full: the oldest stamp is drawn now and the new one takes its place, so
  // a long run of stamps costs each one its own drawing, never a burst.
  std::swap(draw, queued_[oldest_]);
  // The new stamp now sits in the slot just emptied, so the next slot is the oldest: after slot
  // 8191 comes slot 0.
  oldest_ = (oldest_ + 1) % queued_.size();
  Settled([&] { Graphics::DrawTexture(*this, draw.quad, draw.radians, *draw.source, draw.tint, draw.mask.get()); });
}

void RenderTexture::DrawPending() const {
  auto& self = const_cast<RenderTexture&>(*this);
  // Starting at the oldest keeps the order once the ring has wrapped: with oldest_ 2, slot 2 is
  // drawn first and slot 1 last.
  for (size_t i = 0; i < queued_.size(); ++i) {
    const QueuedDraw& d = queued_[(oldest_ + i) % queued_.size()];
    Graphics::DrawTexture(self, d.quad, d.radians, *d.source, d.tint, d.mask.get());
  }
  queued_.clear();
  oldest_ = 0;
}

void RenderTexture::DiscardPending() {
  Texture::DiscardPending();
  queued_.clear();
  oldest_ = 0;
}

}  // namespace engine
