/*
 * Rebuilds a graphic's mesh as shifted, recoloured copies followed by the untouched original, so
 * that with triangles drawn in index order the original ends on top. The setters store a value and
 * mark the graphic dirty.
 */
#include "engine/ui/Shadow.h"

#include "engine/core/ClassRegistry.h"

namespace engine {

ENGINE_REGISTER_CLASS(Shadow, BaseMeshEffect) {
  c.Property("effectColor", &Shadow::effectColor, &Shadow::SetEffectColor);
  c.Property("effectDistance", &Shadow::effectDistance, &Shadow::SetEffectDistance);
  c.Property("useGraphicAlpha", &Shadow::useGraphicAlpha, &Shadow::SetUseGraphicAlpha);
}

void Shadow::SetEffectColor(const Color& color) {
  effectColor_ = color;
  SetGraphicDirty();
}

void Shadow::SetEffectDistance(const Vector2& distance) {
  effectDistance_ = distance;
  SetGraphicDirty();
}

void Shadow::SetUseGraphicAlpha(bool use) {
  useGraphicAlpha_ = use;
  SetGraphicDirty();
}

void Shadow::ModifyMesh(VertexHelper& mesh) { AddCopiesBehind(mesh, &effectDistance_, 1); }

void Shadow::AddCopiesBehind(VertexHelper& mesh, const Vector2* offsets, int count) const {
  // A copy, because mesh is both source and target and is emptied before the loops read the
  // vertices.
  const VertexHelper original = mesh;
  mesh.Clear();
  const int n = original.currentVertCount();
  for (int copy = 0; copy <= count; ++copy) {
    const bool shadow = copy < count;
    for (UIVertex v : original.vertices()) {
      if (shadow) {
        v.position += Vector3(offsets[copy], 0);
        // With an effect alpha of 0.5, a vertex of alpha 0.5 gives 0.25, so the shadow fades along
        // with its graphic.
        const float alpha = useGraphicAlpha_ ? effectColor_.a * v.color.a : effectColor_.a;
        v.color = Color(Vector3(effectColor_), alpha);
      }
      mesh.AddVert(v);
    }
    const std::vector<int>& idx = original.indices();
    // Vertices of each pass start at copy * n: for a quad of 4 with count 1, the shadow uses 0 to
    // 3 and the original 4 to 7.
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
      mesh.AddTriangle(idx[i] + copy * n, idx[i + 1] + copy * n, idx[i + 2] + copy * n);
  }
}

}  // namespace engine
