#include "engine/ui/RawImage.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(RawImage, Graphic) {
  c.Property("textureName", &RawImage::textureName, &RawImage::SetTextureName);
  c.Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);
}

}  // namespace engine
