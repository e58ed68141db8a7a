#pragma once
// Triangles of a mesh (by default the one the object's MeshFilter holds).
// A ray hit on it gives the triangle and the mesh's two UV sets at the
// point. A mesh that does not validate or has no triangles collides with
// nothing (logged), so bad data never reaches the physics library.
#include <memory>

#include "engine/physics/Collider.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshCollider : public Collider {
 public:
  // The mesh collided with: sharedMesh when set, else the MeshFilter's
  // (read when the shape is made: when the collider joins the world or a
  // field of it changes).
  std::shared_ptr<const Mesh> mesh() const;
  const std::shared_ptr<const Mesh>& sharedMesh() const { return sharedMesh_; }
  // Set again after changing the mesh's data, so the shape is rebuilt.
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

  std::unique_ptr<ColliderShape> MakeShape(const Vector3& scale) const override;

 private:
  std::shared_ptr<const Mesh> sharedMesh_;
};

}  // namespace engine
