/*
 * Gathers triangles from render meshes or colliders and has the server's mesh cache build a
 * navigation mesh from them. The result goes to the navigation server with this component as its
 * owner, and the same ownership decides whether disabling the component takes the mesh out of use.
 * Collecting changes neither the scene nor the server, so it can also be called by itself.
 */
#include "engine/nav/NavMeshSurface.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavigationServer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

// The unsigned cast keeps the shift well defined for negative masks such as -1. A mask of 8
// shifted by layer 3 leaves 1, so that layer passes; layers must stay below 32.
bool InMask(const GameObject& object, int mask) { return (static_cast<uint32_t>(mask) >> object.layer()) & 1u; }

// A source without a mesh is skipped silently, while one that Append refuses is logged and the
// rest of the build goes on.
void AddMesh(const Mesh* mesh, const Component& source, const NavMeshSurface& surface, NavMeshGeometry& geometry) {
  if (!mesh) return;
  const std::string problem = geometry.Append(*mesh, source.transform()->localToWorldMatrix());
  if (!problem.empty())
    Log::Error("the navigation mesh of '{}' leaves out the mesh of '{}': {}", surface.name(), source.name(), problem);
}

// Round shapes are not ground to walk on; they stand in the way as their boxes.
void AddCollider(const Collider& collider, const NavMeshSurface& surface, NavMeshGeometry& geometry) {
  if (!collider.enabled() || collider.isTrigger()) return;
  const Matrix4 toWorld = collider.transform()->localToWorldMatrix();
  if (const auto* box = dynamic_cast<const BoxCollider*>(&collider)) {
    geometry.AppendBox(box->center(), box->size(), toWorld);
  } else if (const auto* mesh = dynamic_cast<const MeshCollider*>(&collider)) {
    AddMesh(mesh->mesh().get(), collider, surface, geometry);
  } else if (const auto* sphere = dynamic_cast<const SphereCollider*>(&collider)) {
    geometry.AppendBox(sphere->center(), Vector3(2 * sphere->radius()), toWorld);
  } else if (const auto* capsule = dynamic_cast<const CapsuleCollider*>(&collider)) {
    Vector3 size(2 * capsule->radius());
    // The capsule's height runs along its direction axis, clamped to a valid index. It counts as
    // at least the diameter: radius 0.5 with height 0.6 gives a cube of side 1.
    size[std::clamp(capsule->direction(), 0, 2)] = std::max(capsule->height(), size.x);
    geometry.AppendBox(capsule->center(), size, toWorld);
  }
}

}  // namespace

void NavMeshSurface::CollectUnder(const GameObject& root, NavMeshGeometry& geometry) const {
  if (useGeometry == NavMeshCollectGeometry::RenderMeshes) {
    // The layer is tested for each object by itself, so a parent outside the mask does not hide
    // its children.
    for (const MeshFilter* filter : root.GetComponentsInChildren<MeshFilter>())
      if (InMask(*filter->gameObject(), layerMask)) AddMesh(filter->mesh.get(), *filter, *this, geometry);
    return;
  }
  for (const Collider* collider : root.GetComponentsInChildren<Collider>())
    if (InMask(*collider->gameObject(), layerMask)) AddCollider(*collider, *this, geometry);
}

NavMeshGeometry NavMeshSurface::CollectSources() const {
  NavMeshGeometry geometry;
  if (collectObjects == CollectObjects::Children) {
    CollectUnder(*gameObject(), geometry);
    return geometry;
  }
  for (const auto& scene : Engine::Current().scenes())
    for (const GameObject* root : scene->rootObjects()) CollectUnder(*root, geometry);
  return geometry;
}

void NavMeshSurface::BuildNavMesh() {
  NavigationServer& server = NavigationServer::Current();
  // Collecting and building finish before SetMesh runs, so the previous mesh stays in use until
  // then. A null result is passed on too and leaves the server without a mesh.
  server.SetMesh(server.meshCache().Build(CollectSources(), settings, name()), this);
}

void NavMeshSurface::OnEnable() { BuildNavMesh(); }

// If another surface has put its mesh in use since, that mesh stays.
void NavMeshSurface::OnDisable() { NavigationServer::Current().ClearMesh(this); }

ENGINE_REGISTER_CLASS(NavMeshSurface, Behaviour) {
  c.Field("settings", &NavMeshSurface::settings);
  c.Field("collectObjects", &NavMeshSurface::collectObjects);
  // The range covers every int because a mask with bit 31 set is negative; the default of -1 has
  // all bits set.
  c.Field("layerMask", &NavMeshSurface::layerMask, {INT32_MIN, INT32_MAX, -1});
  c.Field("useGeometry", &NavMeshSurface::useGeometry);
}

}  // namespace engine
