/*
 * Gives the physics tests a fixture that builds named objects with a box or sphere collider, a
 * ready-made quad mesh, and vector comparisons. The helpers hand back the collider, from which a
 * test reaches the object to add bodies or behaviours. Objects are positioned before the collider
 * is added, so it starts out in its place.
 */
#pragma once
// An engine with helpers that place colliders.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Mesh.h"
#include "support/EngineTest.h"

namespace engine {

class PhysicsTest : public testsupport::EngineTest {
 protected:
  BoxCollider* Box(const std::string& name, const Vector3& position, const Vector3& size = Vector3(1), int layer = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(layer);
    object->transform()->SetPosition(position);
    BoxCollider* box = object->AddComponent<BoxCollider>();
    box->SetSize(size);
    return box;
  }

  SphereCollider* Sphere(const std::string& name, const Vector3& position, float radius = 0.5f) {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(position);
    SphereCollider* sphere = object->AddComponent<SphereCollider>();
    sphere->SetRadius(radius);
    return sphere;
  }

  // A 2 x 2 quad in the xy plane centred on the origin, facing -z; UV0 runs
  // 0..1 across it, UV1 covers the right half of a layer (0.5..1 in u).
  static std::shared_ptr<Mesh> Quad() {
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("quad");
    mesh->SetVertices({{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}});
    mesh->SetUV({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    mesh->SetUV2({{0.5f, 0}, {1, 0}, {1, 1}, {0.5f, 1}});
    // Triangle 0 is the lower right half and triangle 1 the upper left, split along the diagonal
    // from (-1, -1) to (1, 1). Tests rely on this numbering, and the winding makes the quad face
    // -z.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2});
    return mesh;
  }
};

// The tolerance holds for each component by itself, not for the distance between the vectors.
inline void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

inline void ExpectNear(const Vector2& actual, const Vector2& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

}  // namespace engine
