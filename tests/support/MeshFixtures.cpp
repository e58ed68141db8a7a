/*
 * Builds small meshes from half the side length, so they are centred on the origin.
 */
#include "support/MeshFixtures.h"

#include <vector>

namespace testsupport {

using engine::Vector2;
using engine::Vector3;

std::shared_ptr<engine::Mesh> Cube(float side) {
  const float h = side / 2;
  std::vector<Vector3> vertices, normals;
  std::vector<Vector2> uv;
  std::vector<int> triangles;
  // Each face: its normal and the two axes across it.
  const Vector3 faces[6][3] = {{{0, 0, -1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},
                               {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                               {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
  for (const auto& [n, u, v] : faces) {
    // Corners are not shared between faces, because each face needs its own normal and UVs: 24
    // vertices and 36 indices in all. The base shifts a face's indices to its own four vertices.
    const int base = static_cast<int>(vertices.size());
    const Vector2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& c : corners) {
      // Maps a corner from 0..1 to -1..1 along both axes and steps out along the normal. With side
      // 2, the first face's corner (0, 0) lands at (-1, -1, -1) and (1, 1) at (1, 1, -1).
      vertices.push_back((n + u * (c.x * 2 - 1) + v * (c.y * 2 - 1)) * h);
      normals.push_back(n);
      uv.push_back(c);
    }
    for (int i : {0, 1, 2, 0, 2, 3}) triangles.push_back(base + i);
  }
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices(std::move(vertices));
  mesh->SetNormals(std::move(normals));
  mesh->SetUV(uv);
  mesh->SetUV2(uv);
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

std::shared_ptr<engine::Mesh> Square(float side) {
  const float h = side / 2;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
  mesh->SetNormals({{0, 1, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 0}});
  const std::vector<Vector2> uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  mesh->SetUV(uv);
  mesh->SetUV2(uv);
  mesh->SetTriangles({0, 2, 1, 0, 3, 2});
  return mesh;
}

}  // namespace testsupport
