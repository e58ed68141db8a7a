#pragma once
// An obstacle that carves its shape out of the navigation mesh, so agents
// plan their paths around it. Carving rebuilds the tiles it touches
// (DetourTileCache) in the next frame's navigation step, before agents move.
// Carving follows Detour's shapes: a box turns only about the vertical axis
// and a capsule carves as an upright cylinder. Without carving an obstacle
// changes nothing: crowd agents steer around other agents only.
#include <recastnavigation/DetourTileCache.h>

#include "engine/core/Behaviour.h"
#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"

namespace engine {

class NavMeshData;

enum class NavMeshObstacleShape { Capsule, Box };

class NavMeshObstacle final : public Behaviour {
 public:
  NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
  Vector3 center{0, 0, 0};  // in the object's space
  Vector3 size{1, 1, 1};    // of the box, in the object's space
  float radius = 0.5f;      // of the capsule
  float height = 2;         // of the capsule
  bool carving = false;
  // A carved obstacle carves again where it is once it moved this far.
  float carvingMoveThreshold = 0.1f;
  // With carveOnlyStationary, a moving obstacle carves nothing; it carves
  // once it stood still this long (scaled seconds).
  float carvingTimeToStationary = 0.5f;
  bool carveOnlyStationary = true;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class NavigationServer;

  // Brings the carve up to date with the obstacle's place and fields.
  void Carve(NavMeshData& mesh, float now);
  void Uncarve(NavMeshData& mesh);
  dtObstacleRef AddShape(NavMeshData& mesh) const;

  dtObstacleRef carved_ = 0;
  Vector3 carvedAt_{0, 0, 0};
  Vector3 lastSeen_{0, 0, 0};
  float stillSince_ = 0;
  bool fullReported_ = false;
};

ENGINE_REGISTER_ENUM(NavMeshObstacleShape,
                     {{"Capsule", NavMeshObstacleShape::Capsule}, {"Box", NavMeshObstacleShape::Box}})

}  // namespace engine
