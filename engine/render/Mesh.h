#pragma once
// Triangle geometry: vertex positions with optional normals and two UV sets,
// and triangles as index triples. Built at run time or loaded from a ".mesh"
// file holding JSON (flat number lists, three per vertex or index triple):
//
//   {"vertices": [0,0,0, 1,0,0, 0,1,0], "normals": [0,0,-1, 0,0,-1, 0,0,-1],
//    "uv": [0,0, 1,0, 0,1], "uv2": [0,0, 1,0, 0,1], "triangles": [0,1,2]}
//
// Everything that consumes a mesh (colliders, navigation, drawing) trusts
// it only after Validate, so bad data is an error naming the asset, never a
// crash in a library.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace engine {

// The bones that move a vertex of a skinned mesh: up to four indices into
// the mesh's bind poses (and the renderer's bones), with their weights.
struct BoneWeight {
  int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
  float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
};

class Mesh {
 public:
  Mesh() = default;

  // Resources "mesh" (.mesh). A file that does not validate gives none.
  static const ResourceKind& Kind();
  // Throws std::runtime_error naming what is wrong.
  static std::shared_ptr<Mesh> Parse(std::string_view json);

  // Shown in error messages: the resource path of a loaded mesh.
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  const std::vector<Vector3>& vertices() const { return vertices_; }
  // Also recalculates the bounds.
  void SetVertices(std::vector<Vector3> vertices);
  // Per vertex, or empty.
  const std::vector<Vector3>& normals() const { return normals_; }
  void SetNormals(std::vector<Vector3> normals) { normals_ = std::move(normals); }
  const std::vector<Vector2>& uv() const { return uv_; }
  void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
  const std::vector<Vector2>& uv2() const { return uv2_; }
  void SetUV2(std::vector<Vector2> uv2) { uv2_ = std::move(uv2); }
  // Three vertex indices per triangle.
  const std::vector<int>& triangles() const { return triangles_; }
  void SetTriangles(std::vector<int> triangles) { triangles_ = std::move(triangles); }
  int triangleCount() const { return static_cast<int>(triangles_.size() / 3); }

  // Skinning (built at run time): per vertex, or empty for a mesh that no
  // skeleton moves; and per bone, the matrix from the mesh's space into the
  // bone's space as the mesh was bound.
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  void SetBoneWeights(std::vector<BoneWeight> weights) { boneWeights_ = std::move(weights); }
  const std::vector<Matrix4>& bindposes() const { return bindposes_; }
  void SetBindposes(std::vector<Matrix4> bindposes) { bindposes_ = std::move(bindposes); }

  // The local box around the vertices.
  const Bounds& bounds() const { return bounds_; }
  void RecalculateBounds();
  // Smooth normals from the triangles: each vertex gets the unit sum of the
  // faces around it, weighted by their area (a vertex no sound triangle
  // uses points up). Triangles with an index out of range are skipped.
  void RecalculateNormals();

  // Empty when the mesh is sound; otherwise what is wrong, naming the mesh:
  // an index out of range, a count that does not match (normals, UVs or
  // bone weights per vertex, indices in triples), a weighted bone without a
  // bind pose, or a coordinate, weight or bind pose that is not finite.
  std::string Validate() const;

 private:
  std::string name_;
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Vector2> uv2_;
  std::vector<int> triangles_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<Matrix4> bindposes_;
  Bounds bounds_;
};

}  // namespace engine
