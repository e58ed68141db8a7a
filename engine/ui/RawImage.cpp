/*
 * Draws a texture set at run time or, without one, the texture loaded by name, and maps the mesh
 * that Graphic builds onto the UV rectangle.
 */
#include "engine/ui/RawImage.h"

#include "engine/core/ClassRegistry.h"
#include "engine/render/Texture.h"

namespace engine {

ENGINE_REGISTER_CLASS(RawImage, Graphic) {
  c.Property("textureName", &RawImage::textureName, &RawImage::SetTextureName);
  c.Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);
}

std::shared_ptr<const Texture> RawImage::mainTexture() const {
  if (texture_) return texture_;
  return textureName_.empty() ? nullptr : Resources::Load<Texture>(textureName_);
}

void RawImage::SetUVRect(const Rect& rect) {
  uvRect_ = rect;
  // The UV rectangle is baked into the vertices, so they must be built again.
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& mesh) const {
  Graphic::OnPopulateMesh(mesh);
  for (int i = 0; i < mesh.currentVertCount(); ++i) {
    UIVertex v = mesh.GetUIVertex(i);
    // With a uvRect of x 0.5 and width 0.5, a u of 0.5 becomes 0.5 + 0.5 * 0.5 = 0.75.
    v.uv0 = uvRect_.position() + v.uv0 * uvRect_.size();
    mesh.SetUIVertex(v, i);
  }
}

}  // namespace engine
