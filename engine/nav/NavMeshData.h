#pragma once
// A built navigation mesh: Detour's tiled polygon mesh, the tile cache that
// rebuilds tiles when obstacles carve them, and a query object for both.
// Made by NavMeshBuilder; the navigation server holds the one in use.
#include <array>
#include <memory>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/DetourTileCache.h>

#include "engine/core/Math.h"
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/TileCacheCallbacks.h"

namespace engine {

class NavMeshData {
 public:
  explicit NavMeshData(const NavMeshBuildSettings& settings);
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  const NavMeshBuildSettings& settings() const { return settings_; }
  // Both bring the tiles up to date first, so a reader never sees a
  // removed obstacle's carve.
  dtNavMesh* navMesh() {
    Settle();
    return navMesh_;
  }
  dtNavMeshQuery* query() {
    Settle();
    return query_;
  }
  int polygonCount() const;

  // The nearest point of a polygon whose area is in areaMask, within the box
  // of halfExtents around position. Costs a walk over the polygons the box
  // touches.
  bool FindNearest(const Vector3& position, const Vector3& halfExtents, int areaMask, dtPolyRef& ref,
                   Vector3& nearest);

  // Carving. An obstacle takes effect at the next UpdateTiles, or as the
  // mesh is next read; 0 is returned when the cache holds no more obstacles.
  // An obstacle wider than the mesh (or at no finite place) carves the box
  // around it clipped to the mesh's tiles: the cache walks every tile of an
  // obstacle's box, so one without bound would hold the frame for ever.
  dtObstacleRef AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians);
  dtObstacleRef AddCylinder(const Vector3& base, float radius, float height);
  void RemoveObstacle(dtObstacleRef ref);
  // Rebuilds every tile an obstacle change touched, so that the mesh is up to
  // date when it returns; costs nothing when nothing changed.
  void UpdateTiles();

 private:
  friend class NavMeshBuilder;
  friend class NavMeshCache;
  // The cache queues this many obstacle requests and rebuilds at most this
  // many tiles in a pass (it drops the rest), each request touching up to
  // DT_MAX_TOUCHED_TILES. The queue is drained only when the next request
  // might not fit, so a tile is rebuilt once however many obstacles touch it.
  static constexpr int kQueuedRequests = 64;
  static constexpr int kRebuiltTiles = 64;
  // Search nodes of the query; enough for paths across a level.
  static constexpr int kQueryNodes = 2048;

  bool Init(const dtTileCacheParams& cacheParams, const dtNavMeshParams& meshParams);
  // The box (lowest and highest corner) around the obstacle's box, clipped
  // to the tiles, when the obstacle is wider than they are; false otherwise.
  bool Clipped(const Vector3& low, const Vector3& high, Vector3& clippedLow, Vector3& clippedHigh);
  dtObstacleRef AddClipped(const Vector3& low, const Vector3& high);
  dtObstacleRef Added(dtStatus status, dtObstacleRef ref);
  void BeforeRequest();
  void Touch(const dtCompressedTileRef* tiles, int count);
  void Settle() {
    if (pendingRequests_ > 0) UpdateTiles();
  }

  NavMeshBuildSettings settings_;
  TileCacheStore store_;
  TileCacheAreas areas_;
  dtTileCacheAlloc alloc_;
  dtNavMesh* navMesh_ = nullptr;
  dtTileCache* tileCache_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  int pendingRequests_ = 0;
  std::array<dtCompressedTileRef, kRebuiltTiles> pendingTiles_{};
  int pendingTileCount_ = 0;
  bool complete_ = true;  // false when the build left a tile out
  // The corners of the box around every tile, found on the first carve.
  bool tileBoxFound_ = false;
  Vector3 tilesLow_{0, 0, 0}, tilesHigh_{0, 0, 0};
};

}  // namespace engine
