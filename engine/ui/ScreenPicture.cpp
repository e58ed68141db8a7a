#include "engine/ui/ScreenPicture.h"

#include <algorithm>
#include <utility>

#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/CanvasRasterizer.h"

namespace engine {

std::shared_ptr<Texture> ScreenPicture::Take(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  // Its own texture, not the pool's, so taking a picture leaves the game's textures as they were.
  auto target = std::make_shared<RenderTexture>(width, height, 24, TextureFormat::RGBA32);
  Camera* camera = Camera::main();
  if (camera) {
    // The camera draws into the picture for once, then gets its own target back.
    std::shared_ptr<RenderTexture> own = std::move(camera->targetTexture);
    camera->targetTexture = target;
    camera->Render();
    camera->targetTexture = std::move(own);
  } else {
    target->Fill(Color(0, 0, 0, 1));
  }
  CanvasRasterizer::Render(*target, camera);
  return target;
}

}  // namespace engine
