/*
 * Builds a static triangle shape that reads a mesh's arrays in place. The mesh is chosen and
 * checked each time a shape is made; one that is absent, invalid or empty is logged and yields no
 * shape. The result holds the mesh and the triangle array along with the shape, because Bullet
 * keeps only pointers to them.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/ColliderShape.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_REGISTER_CLASS(MeshCollider, Collider) {
  c.Property("sharedMesh", &MeshCollider::sharedMesh, &MeshCollider::SetSharedMesh);
}

std::shared_ptr<const Mesh> MeshCollider::mesh() const {
  // A mesh set on the collider wins over the filter's; with neither, the result is null.
  if (sharedMesh_) return sharedMesh_;
  const MeshFilter* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh : nullptr;
}

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  sharedMesh_ = std::move(mesh);
  ShapeChanged();
}

std::unique_ptr<ColliderShape> MeshCollider::MakeShape(const Vector3& scale) const {
  std::shared_ptr<const Mesh> source = mesh();
  if (!source) {
    Log::Error("mesh collider on '{}' is left out of the world: it has no mesh", name());
    return nullptr;
  }
  // Meshes built at run time were never checked; loaded ones were, and pass again.
  if (std::string error = source->Validate(); !error.empty()) {
    Log::Error("mesh collider on '{}' skipped: {}", name(), error);
    return nullptr;
  }
  if (source->triangleCount() == 0) {
    Log::Warning("mesh collider on '{}': mesh '{}' has no triangles", name(), source->name());
    return nullptr;
  }
  auto made = std::make_unique<ColliderShape>();
  // Shares ownership, so the arrays stay alive even if the collider or filter changes to another
  // mesh.
  made->mesh = source;
  btIndexedMesh part;
  part.m_numTriangles = source->triangleCount();
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(source->triangles().data());
  // Strides are in bytes: three ints for a triangle, and one Vector3 for a vertex.
  part.m_triangleIndexStride = 3 * sizeof(int);
  part.m_numVertices = static_cast<int>(source->vertices().size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(source->vertices().data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  made->triangles = std::make_unique<btTriangleIndexVertexArray>();
  made->triangles->addIndexedMesh(part, PHY_INTEGER);
  // The constructor builds the bounding volume tree from the triangles, so the array must be
  // filled by now. The flag asks for quantized, smaller tree nodes.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(made->triangles.get(), true);
  // The scale goes on the shape because the vertices are shared and const. The offset stays zero,
  // as the vertices are already in the object's space.
  if (scale != Vector3(1)) shape->setLocalScaling(ToBt(scale));
  made->shape = std::move(shape);
  return made;
}

}  // namespace engine
