#pragma once
// Walkable geometry in world space, as one triangle soup: what a navigation
// mesh is built from. Meshes are checked as they are added, so nothing
// malformed ever reaches the voxeliser.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct NavMeshGeometry {
  std::vector<Vector3> vertices;
  std::vector<int> triangles;  // three vertex indices a triangle

  // Adds a mesh placed by toWorld. Returns what is wrong with it (see
  // Mesh::Validate), or "" once it was added; a faulty mesh adds nothing.
  std::string Append(const Mesh& mesh, const Matrix4& toWorld);
  // Adds the surface of a box of the given size around center, placed by toWorld.
  void AppendBox(const Vector3& center, const Vector3& size, const Matrix4& toWorld);

  bool empty() const { return triangles.empty(); }
};

}  // namespace engine
