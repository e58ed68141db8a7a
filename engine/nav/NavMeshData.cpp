#include "engine/nav/NavMeshData.h"

#include "engine/core/Log.h"

namespace engine {

NavMeshData::NavMeshData(const NavMeshBuildSettings& settings)
    : settings_(settings), navMesh_(dtAllocNavMesh()), tileCache_(dtAllocTileCache()), query_(dtAllocNavMeshQuery()) {}

NavMeshData::~NavMeshData() {
  dtFreeNavMeshQuery(query_);
  dtFreeTileCache(tileCache_);
  dtFreeNavMesh(navMesh_);
}

bool NavMeshData::Init(const dtTileCacheParams& cacheParams, const dtNavMeshParams& meshParams) {
  return dtStatusSucceed(tileCache_->init(&cacheParams, &alloc_, &store_, &areas_)) &&
         dtStatusSucceed(navMesh_->init(&meshParams)) && dtStatusSucceed(query_->init(navMesh_, kQueryNodes));
}

int NavMeshData::polygonCount() const {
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
  return dtStatusSucceed(status) && ref != 0;
}

void NavMeshData::BeforeRequest() {
  if (pendingRequests_ >= kRequestsBeforeDrain) UpdateTiles();
  ++pendingRequests_;
}

dtObstacleRef NavMeshData::Added(dtStatus status, dtObstacleRef ref) {
  if (dtStatusSucceed(status)) return ref;
  --pendingRequests_;
  return 0;
}

dtObstacleRef NavMeshData::AddBox(const Vector3& center, const Vector3& halfExtents, float yRadians) {
  BeforeRequest();
  dtObstacleRef ref = 0;
  const dtStatus status = tileCache_->addBoxObstacle(&center.x, &halfExtents.x, yRadians, &ref);
  return Added(status, ref);
}

dtObstacleRef NavMeshData::AddCylinder(const Vector3& base, float radius, float height) {
  BeforeRequest();
  dtObstacleRef ref = 0;
  const dtStatus status = tileCache_->addObstacle(&base.x, radius, height, &ref);
  return Added(status, ref);
}

void NavMeshData::RemoveObstacle(dtObstacleRef ref) {
  BeforeRequest();
  if (dtStatusFailed(tileCache_->removeObstacle(ref))) --pendingRequests_;
}

void NavMeshData::UpdateTiles() {
  bool upToDate = false;
  while (!upToDate) {
    if (dtStatusFailed(tileCache_->update(0, navMesh_, &upToDate)))
      Log::Error("a carved navigation tile could not be rebuilt");
  }
  pendingRequests_ = 0;
}

}  // namespace engine
