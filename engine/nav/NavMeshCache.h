#pragma once
// Built navigation meshes kept by what they were built from (the geometry
// and the build settings), so that a level loaded again puts a copy of its
// mesh in use instead of voxelising its geometry anew. A copy is the mesh a
// fresh build gives, tile for tile and byte for byte; obstacles carve it as
// they would a fresh one. At most the budget's bytes of tiles and geometry
// are kept; the mesh used longest ago goes first. Builds that fail, or leave a
// tile out, are not kept, so each gives its errors again.
#include <cstddef>
#include <list>
#include <memory>
#include <string_view>
#include <vector>

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourTileCache.h>

#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshGeometry.h"

namespace engine {

class NavMeshCache {
 public:
  static constexpr size_t kBudgetBytes = size_t{32} << 20;

  explicit NavMeshCache(size_t budgetBytes = kBudgetBytes) : budget_(budgetBytes) {}

  // The mesh NavMeshBuilder::Build gives for these, from the cache when it
  // holds one.
  std::unique_ptr<NavMeshData> Build(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                                     std::string_view owner);

  // Whether a mesh built from these is kept.
  bool Holds(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const;
  size_t meshes() const { return entries_.size(); }
  size_t bytes() const { return bytes_; }

 private:
  using Blob = std::vector<unsigned char>;
  struct Entry {
    size_t hash = 0;
    NavMeshGeometry geometry;
    NavMeshBuildSettings settings;
    dtTileCacheParams cacheParams{};
    dtNavMeshParams meshParams{};
    // In the order they were added, so that a copy's tile references match.
    std::vector<Blob> cacheTiles, meshTiles;
    size_t bytes = 0;
  };

  std::list<Entry>::const_iterator Find(size_t hash, const NavMeshGeometry& geometry,
                                        const NavMeshBuildSettings& settings) const;
  static Entry Capture(size_t hash, const NavMeshGeometry& geometry, const NavMeshData& data);
  static std::unique_ptr<NavMeshData> Copy(const Entry& entry);
  void Keep(Entry entry);

  size_t budget_;
  std::list<Entry> entries_;  // the most recently used first
  size_t bytes_ = 0;
};

}  // namespace engine
