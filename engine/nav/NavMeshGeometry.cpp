/*
 * Collects meshes and boxes as world-space triangles in one shared list, each call offsetting its
 * indices by the vertices already there so that earlier triangles keep theirs.
 */
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

std::string NavMeshGeometry::Append(const Mesh& mesh, const Matrix4& toWorld) {
  std::string problem = mesh.Validate();
  if (!problem.empty()) return problem;
  const int base = static_cast<int>(vertices.size());
  for (const Vector3& v : mesh.vertices()) vertices.push_back(Vector3(toWorld * Vector4(v, 1)));
  for (int index : mesh.triangles()) triangles.push_back(base + index);
  return "";
}

void NavMeshGeometry::AppendBox(const Vector3& center, const Vector3& size, const Matrix4& toWorld) {
  const Vector3 h = size * 0.5f;
  const int base = static_cast<int>(vertices.size());
  // Bits 0, 1 and 2 of i choose the positive side in x, y and z: corner 5 (binary 101) lies at +x,
  // -y, +z. The indices in kFaces depend on this numbering.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner = center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z);
    vertices.push_back(Vector3(toWorld * Vector4(corner, 1)));
  }
  // Wound so that every face normal Recast computes points out of the box.
  static constexpr int kFaces[] = {
      2, 6, 7, 2, 7, 3,  // top (+y)
      0, 1, 5, 0, 5, 4,  // bottom
      0, 2, 3, 0, 3, 1,  // -z
      4, 5, 7, 4, 7, 6,  // +z
      0, 4, 6, 0, 6, 2,  // -x
      1, 3, 7, 1, 7, 5,  // +x
  };
  for (int index : kFaces) triangles.push_back(base + index);
}

}  // namespace engine
