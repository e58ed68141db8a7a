#pragma once
// Builds the navigation mesh of a level when it loads: on enable it collects
// the walkable geometry it is given (render meshes or physics colliders, of
// the layers in layerMask, under its object or in every loaded scene), builds
// a mesh from it and puts the mesh in use; on disable it takes its mesh out
// of use again. A level map holds one.
#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

enum class CollectObjects { All, Children };
enum class NavMeshCollectGeometry { RenderMeshes, PhysicsColliders };

class NavMeshSurface final : public Behaviour {
 public:
  NavMeshBuildSettings settings;
  CollectObjects collectObjects = CollectObjects::Children;
  int layerMask = -1;  // every layer
  NavMeshCollectGeometry useGeometry = NavMeshCollectGeometry::PhysicsColliders;

  // Collects, builds and puts the mesh in use (none when nothing walkable
  // was found: the error names this object).
  void BuildNavMesh();
  // The geometry BuildNavMesh builds from. Meshes that do not validate are
  // left out with an error naming them.
  NavMeshGeometry CollectSources() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  void CollectUnder(const GameObject& root, NavMeshGeometry& geometry) const;
};

ENGINE_REGISTER_ENUM(CollectObjects, {{"All", CollectObjects::All}, {"Children", CollectObjects::Children}})
ENGINE_REGISTER_ENUM(NavMeshCollectGeometry, {{"RenderMeshes", NavMeshCollectGeometry::RenderMeshes},
                                              {"PhysicsColliders", NavMeshCollectGeometry::PhysicsColliders}})

}  // namespace engine
