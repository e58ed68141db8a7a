#include "engine/ui/Image.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Image, Graphic) {
  c.Property("spriteName", &Image::spriteName, &Image::SetSpriteName);
  c.Property("atlasName", &Image::atlasName, &Image::SetAtlasName);
  c.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  c.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
  c.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
  c.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

}  // namespace engine
