#pragma once
// The mesh a graphic draws, in its rect transform's local units: vertices
// with colour and texture coordinate, and triangles by vertex index. Mesh
// effects (BaseMeshEffect) edit it after the graphic has filled it.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct UIVertex {
  Vector3 position{0, 0, 0};
  Color color{1, 1, 1, 1};
  Vector2 uv0{0, 0};
};

class VertexHelper {
 public:
  int currentVertCount() const { return static_cast<int>(vertices_.size()); }
  int currentIndexCount() const { return static_cast<int>(indices_.size()); }
  void Clear() {
    vertices_.clear();
    indices_.clear();
  }

  void AddVert(const Vector3& position, const Color& color, const Vector2& uv) { vertices_.push_back({position, color, uv}); }
  void AddVert(const UIVertex& vertex) { vertices_.push_back(vertex); }
  // Indices outside the vertex list are ignored.
  void AddTriangle(int a, int b, int c);
  // Four corners in order round the quad, as two triangles.
  void AddUIVertexQuad(const std::array<UIVertex, 4>& quad);

  // Vertex i, or a default vertex when out of range.
  UIVertex GetUIVertex(int i) const;
  void SetUIVertex(const UIVertex& vertex, int i);

  const std::vector<UIVertex>& vertices() const { return vertices_; }
  const std::vector<int>& indices() const { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<int> indices_;
};

}  // namespace engine
