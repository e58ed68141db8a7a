#include "engine/nav/NavMeshGeometry.h"

#include <fmt/format.h>

#include <cmath>

namespace engine {

std::string NavMeshGeometry::Append(const std::vector<Vector3>& meshVertices, const std::vector<int>& meshTriangles,
                                    const Matrix4& toWorld) {
  if (meshTriangles.size() % 3 != 0)
    return fmt::format("{} triangle indices, not a multiple of three", meshTriangles.size());
  for (size_t i = 0; i < meshTriangles.size(); ++i) {
    int index = meshTriangles[i];
    if (index < 0 || static_cast<size_t>(index) >= meshVertices.size())
      return fmt::format("triangle index {} at {} is out of range of {} vertices", index, i, meshVertices.size());
  }
  for (size_t i = 0; i < meshVertices.size(); ++i) {
    const Vector3& v = meshVertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return fmt::format("vertex {} is not finite", i);
  }
  int base = static_cast<int>(vertices.size());
  for (const Vector3& v : meshVertices) vertices.push_back(Vector3(toWorld * Vector4(v, 1)));
  for (int index : meshTriangles) triangles.push_back(base + index);
  return "";
}

void NavMeshGeometry::AppendBox(const Vector3& center, const Vector3& size, const Matrix4& toWorld) {
  const Vector3 h = size * 0.5f;
  std::vector<Vector3> corners;
  for (int i = 0; i < 8; ++i)
    corners.push_back(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  // Wound so that every face normal Recast computes points out of the box.
  static const std::vector<int> kFaces = {
      2, 6, 7, 2, 7, 3,  // top (+y)
      0, 1, 5, 0, 5, 4,  // bottom
      0, 2, 3, 0, 3, 1,  // -z
      4, 5, 7, 4, 7, 6,  // +z
      0, 4, 6, 0, 6, 2,  // -x
      1, 3, 7, 1, 7, 5,  // +x
  };
  Append(corners, kFaces, toWorld);
}

}  // namespace engine
