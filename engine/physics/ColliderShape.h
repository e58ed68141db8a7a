#pragma once
// A collider's shape as the physics library holds it, with everything the
// library reads in place (a mesh's arrays) kept alive beside it.
#include <cmath>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

struct ColliderShape {
  Vector3 offset{0, 0, 0};  // the shape's centre in the object's space, already scaled
  // Mesh colliders: the triangles the shape reads in place, and their mesh
  // (declared before the shape, so they outlive it).
  std::shared_ptr<const Mesh> mesh;
  std::unique_ptr<btTriangleIndexVertexArray> triangles;
  std::unique_ptr<btCollisionShape> shape;
};

inline bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
inline bool IsFinite(const Quaternion& q) { return IsFinite(Vector3(q.x, q.y, q.z)) && std::isfinite(q.w); }

inline btVector3 ToBt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

}  // namespace engine
