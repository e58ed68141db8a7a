#pragma once
// The current engine's pool of temporary render textures (see
// RenderTexture::GetTemporary). Released textures wait in the pool for a
// request of their size, depth and format; one in use is never handed out
// twice.
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class RenderTexturePool final : public EngineService {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::RenderTextures;
  static RenderTexturePool& Current() { return Engine::Current().Service<RenderTexturePool>(); }

  std::shared_ptr<RenderTexture> Get(int width, int height, int depthBits, TextureFormat format);
  void Release(const std::shared_ptr<RenderTexture>& texture);

  size_t inUse() const { return inUse_.size(); }
  size_t free() const { return free_.size(); }

 private:
  std::vector<std::shared_ptr<RenderTexture>> inUse_;
  std::vector<std::shared_ptr<RenderTexture>> free_;
};

}  // namespace engine
