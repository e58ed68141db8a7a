/*
 * Keeps one obstacle's shape in the navigation mesh in step with where the object stands. The
 * server calls Carve once a simulation step, which adds, keeps, replaces or removes the shape;
 * carved_ is the mesh's reference to it, and 0 means nothing is carved. Enabling and disabling the
 * component register and unregister it with the server.
 */
#include "engine/nav/NavMeshObstacle.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationServer.h"

namespace engine {

void NavMeshObstacle::Carve(NavMeshData& mesh, float now) {
  const Vector3 position = transform()->position();
  // lastSeen_ stays put for shifts of up to 1e-4, so a slow drift adds up until it counts as
  // movement and restarts the clock.
  if (glm::distance(position, lastSeen_) > 1e-4f) {
    lastSeen_ = position;
    stillSince_ = now;
  }
  const bool wanted = carving && (!carveOnlyStationary || now - stillSince_ >= carvingTimeToStationary);
  if (!wanted) {
    Uncarve(mesh);
    return;
  }
  // With carveOnlyStationary off and a threshold of 0.1, a shift of 0.05 keeps the old carve and
  // spares a rebuild; a shift of 0.2 replaces it.
  if (carved_ && glm::distance(position, carvedAt_) <= carvingMoveThreshold) return;
  Uncarve(mesh);
  carved_ = AddShape(mesh);
  carvedAt_ = position;
  // A carve that was refused is tried again at each step while it is wanted, but the warning is
  // logged once.
  if (!carved_ && !fullReported_) {
    Log::Warning("'{}' cannot carve the navigation mesh: the mesh holds as many obstacles as it can", name());
    fullReported_ = true;
  }
}

void NavMeshObstacle::Uncarve(NavMeshData& mesh) {
  if (!carved_) return;
  mesh.RemoveObstacle(carved_);
  carved_ = 0;
}

dtObstacleRef NavMeshObstacle::AddShape(NavMeshData& mesh) const {
  const Transform* t = transform();
  const Vector3 scale = glm::abs(t->lossyScale());
  const Vector3 middle = t->TransformPoint(center);
  // Agents keep their centres out of the carve, so it reaches an agent's
  // radius beyond the shape, as the mesh's edges do.
  const float margin = mesh.settings().agentRadius;
  if (shape == NavMeshObstacleShape::Box) {
    const Vector3 half = glm::abs(size) * scale * 0.5f + Vector3(margin, 0, margin);
    return mesh.AddBox(middle, half, glm::radians(t->eulerAngles().y));
  }
  const float h = std::abs(height) * scale.y;
  const float r = std::abs(radius) * std::max(scale.x, scale.z) + margin;
  // The cylinder is placed by its base: a height of 2 around a middle at y = 1 starts at y = 0.
  return mesh.AddCylinder(middle - Vector3(0, h / 2, 0), r, h);
}

void NavMeshObstacle::OnEnable() {
  lastSeen_ = transform()->position();
  stillSince_ = Time::time();
  NavigationServer::Current().Add(this);
}

void NavMeshObstacle::OnDisable() { NavigationServer::Current().Remove(this); }

ENGINE_REGISTER_CLASS(NavMeshObstacle, Behaviour) {
  c.Field("shape", &NavMeshObstacle::shape);
  c.Field("center", &NavMeshObstacle::center);
  c.Field("size", &NavMeshObstacle::size);
  c.Field("radius", &NavMeshObstacle::radius, {0, 100, 0.5f});
  c.Field("height", &NavMeshObstacle::height, {0, 100, 2});
  c.Field("carving", &NavMeshObstacle::carving);
  c.Field("carvingMoveThreshold", &NavMeshObstacle::carvingMoveThreshold, {0, 10000, 0.1f});
  c.Field("carvingTimeToStationary", &NavMeshObstacle::carvingTimeToStationary, {0, 10000, 0.5f});
  c.Field("carveOnlyStationary", &NavMeshObstacle::carveOnlyStationary);
}

}  // namespace engine
