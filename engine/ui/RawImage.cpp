#include "engine/ui/RawImage.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(RawImage, Graphic) {
  c.Property("textureName", &RawImage::textureName, &RawImage::SetTextureName);
  c.Property("uvRect", &RawImage::uvRect, &RawImage::SetUVRect);
}

void RawImage::SetUVRect(const Rect& rect) {
  uvRect_ = rect;
  SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& mesh) const {
  Graphic::OnPopulateMesh(mesh);
  for (int i = 0; i < mesh.currentVertCount(); ++i) {
    UIVertex v = mesh.GetUIVertex(i);
    v.uv0 = uvRect_.position() + v.uv0 * uvRect_.size();
    mesh.SetUIVertex(v, i);
  }
}

}  // namespace engine
