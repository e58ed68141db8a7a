#pragma once
// What a ray or line cast hit. Valid for the frame it was made in: it holds
// the collider itself, not a Ref.
#include "engine/core/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;  // none when nothing was hit
  Vector3 point{0, 0, 0};        // world space
  Vector3 normal{0, 0, 0};       // unit, world space, facing the ray's origin side of the surface
  float distance = 0;            // from the ray's origin along its direction
  // Mesh colliders only (else -1 and zero): the triangle hit, and the
  // mesh's UV0 and UV1 interpolated at the point (zero for a set the mesh
  // does not have).
  int triangleIndex = -1;
  Vector2 textureCoord{0, 0};
  Vector2 textureCoord2{0, 0};

  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
