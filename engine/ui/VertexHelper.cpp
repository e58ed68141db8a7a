/*
 * Appends to and edits a mesh's vertex and index lists, checking indices against the current
 * vertex count, so vertices must be added before the triangles that use them.
 */
#include "engine/ui/VertexHelper.h"

namespace engine {

void VertexHelper::AddTriangle(int a, int b, int c) {
  const int n = currentVertCount();
  if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) return;
  indices_.insert(indices_.end(), {a, b, c});
}

void VertexHelper::AddUIVertexQuad(const std::array<UIVertex, 4>& quad) {
  const int first = currentVertCount();
  for (const UIVertex& v : quad) vertices_.push_back(v);
  // With 4 vertices already there, the triangles are 4, 5, 6 and 6, 7, 4.
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first + 2, first + 3, first);
}

UIVertex VertexHelper::GetUIVertex(int i) const {
  if (i < 0 || i >= currentVertCount()) return {};
  return vertices_[static_cast<size_t>(i)];
}

void VertexHelper::SetUIVertex(const UIVertex& vertex, int i) {
  if (i >= 0 && i < currentVertCount()) vertices_[static_cast<size_t>(i)] = vertex;
}

}  // namespace engine
