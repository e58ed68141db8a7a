/*
 * Owns a Detour mesh with its tile cache and query, and carves obstacles into it in batches.
 * Adding or removing an obstacle only queues a request and notes the tiles it touches; UpdateTiles
 * then rebuilds them. Each request must pass BeforeRequest first, which runs the waiting batch
 * when there may be no room for another. Shapes wider than the whole mesh are cut down to its
 * tiles before they are added.
 */
#include "engine/nav/NavMeshData.h"

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine {

NavMeshData::NavMeshData(const NavMeshBuildSettings& settings)
    : settings_(settings), navMesh_(dtAllocNavMesh()), tileCache_(dtAllocTileCache()), query_(dtAllocNavMeshQuery()) {}

NavMeshData::~NavMeshData() {
  // The query points into the mesh, so it is freed before it.
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(tileCache_);
  dtFreeNavMesh(navMesh_);
}

// Stops at the first part that fails; after false the object is fit only to be destroyed.
bool NavMeshData::Init(const dtTileCacheParams& cacheParams, const dtNavMeshParams& meshParams) {
  return dtStatusSucceed(tileCache_->init(&cacheParams, &alloc_, &store_, &areas_)) &&
         dtStatusSucceed(navMesh_->init(&meshParams)) && dtStatusSucceed(query_->init(navMesh_, kQueryNodes));
}

int NavMeshData::polygonCount() const {
  // The const pointer selects Detour's public getTile; the overload for a mutable mesh is private.
  const dtNavMesh* mesh = navMesh_;
  int count = 0;
  for (int i = 0; i < mesh->getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh->getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

bool NavMeshData::FindNearest(const Vector3& position, const Vector3& halfExtents, int areaMask, dtPolyRef& ref,
                              Vector3& nearest) {
  dtQueryFilter filter;
  filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xffff));
  ref = 0;
  dtStatus status = query()->findNearestPoly(&position.x, &halfExtents.x, &filter, &ref, &nearest.x);
  // Detour reports success even when the box holds no polygon, so ref has to be tested as well.
  return dtStatusSucceed(status) && ref != 0;
}

// Counts a new request as touching the most tiles an obstacle can, because the real number is
// known only afterwards. Callers take the count back when their request fails.
void NavMeshData::BeforeRequest() {
  if (pendingRequests_ >= kQueuedRequests || pendingTileCount_ + DT_MAX_TOUCHED_TILES > kRebuiltTiles) UpdateTiles();
  ++pendingRequests_;
}

void NavMeshData::Touch(const dtCompressedTileRef* tiles, int count) {
  for (int i = 0; i < count; ++i) {
    const auto end = pendingTiles_.begin() + pendingTileCount_;
    // Obstacles that share a tile have it rebuilt once, so it takes one place in the list.
    if (std::find(pendingTiles_.begin(), end, tiles[i]) == end) pendingTiles_[pendingTileCount_++] = tiles[i];
  }
}

// The tiles the cache will rebuild for a new obstacle, found as it finds them.
dtObstacleRef NavMeshData::Added(dtStatus status, dtObstacleRef ref) {
  // Gives 0 for an obstacle that was not added, and takes back what BeforeRequest counted.
  if (dtStatusFailed(status)) {
    --pendingRequests_;
    return 0;
  }
  float bmin[3], bmax[3];
  tileCache_->getObstacleBounds(tileCache_->getObstacleByRef(ref), bmin, bmax);
  dtCompressedTileRef tiles[DT_MAX_TOUCHED_TILES];
  int count = 0;
  tileCache_->queryTiles(bmin, bmax, tiles, &count, DT_MAX_TOUCHED_TILES);
  Touch(tiles, count);
  return ref;
}

// True when the box is wider in x or z than all tiles together, with the box cut to them; height
// alone does not count. With tiles from 0 to 100, a box from -500 to 500 becomes 0 to 100. The
// tiles' box is found on the first call and kept, so every tile must be in the cache before the
// first obstacle.
bool NavMeshData::Clipped(const Vector3& low, const Vector3& high, Vector3& clippedLow, Vector3& clippedHigh) {
  if (!tileBoxFound_) {
    tileBoxFound_ = true;
    tilesLow_ = Vector3(std::numeric_limits<float>::max());
    tilesHigh_ = Vector3(std::numeric_limits<float>::lowest());
    for (int i = 0; i < tileCache_->getTileCount(); ++i) {
      const dtCompressedTile* tile = tileCache_->getTile(i);
      if (!tile || !tile->header) continue;
      tilesLow_ = glm::min(tilesLow_, Vector3(tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]));
      tilesHigh_ = glm::max(tilesHigh_, Vector3(tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]));
    }
    if (tilesLow_.x > tilesHigh_.x) tilesLow_ = tilesHigh_ = Vector3(0);  // no tile: a point
  }
  const Vector3 tiles = tilesHigh_ - tilesLow_;
  // Written so that a bound that is not a number counts as too wide.
  if (high.x - low.x <= tiles.x && high.z - low.z <= tiles.z) return false;
  // Not a number clamps to the high bound.
  const auto clip = [](float v, float lo, float hi) { return std::max(lo, std::min(hi, v)); };
  clippedLow = Vector3(clip(low.x, tilesLow_.x, tilesHigh_.x), clip(low.y, tilesLow_.y, tilesHigh_.y),
                       clip(low.z, tilesLow_.z, tilesHigh_.z));
  clippedHigh = Vector3(clip(high.x, tilesLow_.x, tilesHigh_.x), clip(high.y, tilesLow_.y, tilesHigh_.y),
                        clip(high.z, tilesLow_.z, tilesHigh_.z));
  return true;
}

// The cut shape becomes a box along the axes, whether it was a turned box or a cylinder. The
// caller has already run BeforeRequest.
dtObstacleRef NavMeshData::AddClipped(const Vector3& low, const Vector3& high) {
  dtObstacleRef ref = 0;
  const dtStatus status = tileCache_->addBoxObstacle(&low.x, &high.x, &ref);
  return Added(status, ref);
}

dtObstacleRef NavMeshData::AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians) {
  BeforeRequest();
  // The cache's own box around a turned box.
  const float reach = 1.41f * std::max(halfExtents.x, halfExtents.z);
  Vector3 low, high;
  if (Clipped(center - Vector3(reach, halfExtents.y, reach), center + Vector3(reach, halfExtents.y, reach), low, high))
    return AddClipped(low, high);
  dtObstacleRef ref = 0;
  const dtStatus status = tileCache_->addBoxObstacle(&center.x, &halfExtents.x, yRadians, &ref);
  return Added(status, ref);
}

dtObstacleRef NavMeshData::AddCylinder(const Vector3& base, float radius, float height) {
  BeforeRequest();
  Vector3 low, high;
  if (Clipped(base - Vector3(radius, 0, radius), base + Vector3(radius, height, radius), low, high))
    return AddClipped(low, high);
  dtObstacleRef ref = 0;
  const dtStatus status = tileCache_->addObstacle(&base.x, radius, height, &ref);
  return Added(status, ref);
}

// An obstacle still waiting for its carve touched its tiles when it was added.
void NavMeshData::RemoveObstacle(dtObstacleRef ref) {
  // Comes before the lookup, since the update it may run can change the obstacle's state and its
  // list of touched tiles.
  BeforeRequest();
  const dtTileCacheObstacle* obstacle = tileCache_->getObstacleByRef(ref);
  if (!obstacle || dtStatusFailed(tileCache_->removeObstacle(ref))) {
    --pendingRequests_;
    return;
  }
  // The obstacle can still be read here, because removal is only queued and the slot is released
  // in a later update.
  Touch(obstacle->touched, obstacle->ntouched);
}

void NavMeshData::UpdateTiles() {
  bool upToDate = false;
  // One update call rebuilds at most one tile, so it is repeated until none is left. A tile that
  // fails is logged and the loop goes on with the others.
  while (!upToDate) {
    if (dtStatusFailed(tileCache_->update(0, navMesh_, &upToDate)))
      Log::Error("a carved navigation tile could not be rebuilt");
  }
  pendingRequests_ = 0;
  pendingTileCount_ = 0;
}

}  // namespace engine
