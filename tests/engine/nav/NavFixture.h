#pragma once
// A flat floor put in use as the navigation mesh, and agents on it.
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavigationServer.h"
#include "support/EngineTest.h"

namespace engine {

class NavFixture : public testsupport::EngineTest {
 protected:
  // A square of `side` units at y = 0 around the origin, facing up.
  static Mesh Square(float side) {
    const float h = side / 2;
    Mesh square;
    square.SetVertices({{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}});
    square.SetTriangles({0, 2, 1, 0, 3, 2});
    return square;
  }

  // A square floor moved by offset.
  static NavMeshGeometry Floor(float side, const Vector3& offset = Vector3(0)) {
    NavMeshGeometry floor;
    floor.Append(Square(side), glm::translate(Matrix4(1), offset));
    return floor;
  }

  static void UseMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {}) {
    NavigationServer::Current().SetMesh(NavMeshBuilder::Build(geometry, settings, "test floor"));
  }

  static NavMeshAgent* Agent(const Vector3& at, const char* name = "agent") {
    GameObject* object = GameObject::Create(name);
    object->transform()->SetPosition(at);
    return object->AddComponent<NavMeshAgent>();
  }

  // Runs frames until the agent has no path or `seconds` passed; returns the frames run.
  int WalkUntilArrived(NavMeshAgent* agent, float seconds) {
    int frames = 0;
    while (agent->hasPath() && frames < seconds / kDt) {
      Frames(1);
      ++frames;
    }
    return frames;
  }
};

}  // namespace engine
