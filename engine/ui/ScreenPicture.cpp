#include "engine/ui/ScreenPicture.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasRasterizer.h"
#include "engine/ui/ScreenLayout.h"

namespace engine {
namespace {

// Pictures drawn before, kept to be drawn into again once no one else
// holds them: fresh memory costs as much again to touch first.
constexpr size_t kKept = 8;

std::shared_ptr<RenderTexture> Surface(int width, int height) {
  static std::vector<std::shared_ptr<RenderTexture>> kept;
  for (const std::shared_ptr<RenderTexture>& surface : kept)
    if (surface.use_count() == 1 && surface->width() == width && surface->height() == height) {
      // The last holder let go on another thread: what it did with the
      // pixels happens before they are drawn into again.
      std::atomic_thread_fence(std::memory_order_acquire);
      return surface;
    }
  auto surface = std::make_shared<RenderTexture>(width, height, 24, TextureFormat::RGBA32);
  if (kept.size() < kKept) {
    kept.push_back(surface);
  } else {
    // Sizes no longer asked for make room.
    auto idle = std::find_if(kept.begin(), kept.end(), [](const auto& s) { return s.use_count() == 1; });
    if (idle != kept.end()) *idle = surface;
  }
  return surface;
}

}  // namespace

std::shared_ptr<Texture> ScreenPicture::Take(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // A picture of another size shows the screen a device of that size lays out, not this one stretched.
  std::optional<ScreenLayout> asPicture;
  if (width != Screen::width() || height != Screen::height()) asPicture.emplace(width, height);
  // Its own texture, not the pool's, so taking a picture leaves the game's textures as they were.
  const std::shared_ptr<RenderTexture> target = Surface(width, height);
  Camera* camera = Camera::main();
  if (camera) {
    // Outside a camera's viewport the picture is clear and infinitely far.
    const Rect& view = camera->rect;
    if (view.xMin() > 0 || view.yMin() > 0 || view.xMax() < 1 || view.yMax() < 1) target->Clear();
    // The camera draws into the picture for once, then gets its own target
    // back, also when the drawing throws (memory that cannot be had).
    struct Borrowed {
      Camera& camera;
      std::shared_ptr<RenderTexture> own;
      ~Borrowed() { camera.targetTexture = std::move(own); }
    } borrowed{*camera, std::move(camera->targetTexture)};
    camera->targetTexture = target;
    camera->Render();
  } else {
    target->Fill(Color(0, 0, 0, 1));
  }
  CanvasRasterizer::Render(*target, camera);
  return target;
}

}  // namespace engine
