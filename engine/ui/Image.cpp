#include "engine/ui/Image.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteAtlas.h"

namespace engine {

ENGINE_REGISTER_CLASS(Image, Graphic) {
  c.Property("spriteName", &Image::spriteName, &Image::SetSpriteName);
  c.Property("atlasName", &Image::atlasName, &Image::SetAtlasName);
  c.Property("type", &Image::type, &Image::SetType);
  c.Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod);
  c.Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount);
  c.Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin);
  c.Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
  c.Property("preserveAspect", &Image::preserveAspect, &Image::SetPreserveAspect);
}

void Image::SetFillAmount(float amount) {
  fillAmount_ = Clamp01(amount);
  SetVerticesDirty();
}

void Image::SetSpriteName(std::string name) {
  spriteName_ = std::move(name);
  spriteResolved_ = false;
  SpriteChanged();
}

void Image::SetAtlasName(std::string name) {
  atlasName_ = std::move(name);
  spriteResolved_ = false;
  SpriteChanged();
}

std::shared_ptr<const Sprite> Image::sprite() const {
  if (spriteResolved_) return sprite_;
  spriteResolved_ = true;
  sprite_.reset();
  if (spriteName_.empty()) return sprite_;
  if (atlasName_.empty()) {
    Log::Warning("image '{}': sprite '{}' names no atlas", name(), spriteName_);
    return sprite_;
  }
  // The loader logs a missing atlas once.
  if (auto atlas = Resources::Load<SpriteAtlas>(atlasName_)) {
    sprite_ = atlas->GetSprite(spriteName_);
    if (!sprite_) Log::Warning("image '{}': atlas '{}' has no sprite '{}'", name(), atlasName_, spriteName_);
  }
  return sprite_;
}

void Image::SetSprite(std::shared_ptr<const Sprite> sprite) {
  spriteName_ = sprite ? sprite->name : std::string();
  atlasName_ = sprite ? sprite->atlas : std::string();
  sprite_ = std::move(sprite);
  spriteResolved_ = true;
  SpriteChanged();
}

void Image::SpriteChanged() {
  SetVerticesDirty();
  LayoutRebuilder::SetDirty(rectTransform());
}

void Image::SetNativeSize() {
  const std::shared_ptr<const Sprite> s = sprite();
  RectTransform* rt = rectTransform();
  if (!s || !rt) return;
  const Vector2 size = s->rect.size();
  // The anchors stay; the rect itself takes the sprite's size.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(size);
}

float Image::preferredSize(int axis) const {
  const std::shared_ptr<const Sprite> s = sprite();
  return s ? s->rect.size()[axis] : 0;
}

void Image::OnPopulateMesh(VertexHelper& mesh) const {
  Graphic::OnPopulateMesh(mesh);
  const std::shared_ptr<const Sprite> s = sprite();
  if (!s || !s->texture || mesh.currentVertCount() != 4) return;
  // The sprite's part of its texture; texture rows run from the top.
  const float w = static_cast<float>(s->texture->width()), h = static_cast<float>(s->texture->height());
  const float u0 = s->rect.x / w, u1 = (s->rect.x + s->rect.width) / w;
  const float v1 = 1 - s->rect.y / h, v0 = 1 - (s->rect.y + s->rect.height) / h;
  const Vector2 uvs[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
  for (int i = 0; i < 4; ++i) {
    UIVertex v = mesh.GetUIVertex(i);
    v.uv0 = uvs[i];
    mesh.SetUIVertex(v, i);
  }
}

}  // namespace engine
