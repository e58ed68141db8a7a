/*
 * Voxelises walkable triangles tile by tile and turns them into a mesh that obstacles can carve
 * later. Build checks the settings and geometry, has MakeGrid choose one grid for the whole mesh,
 * and derives the limits of the tile cache and the polygon mesh from it. A TileRasterizer then
 * adds each tile's layers to the cache, which builds the polygons from them. The grid must be
 * settled before the first tile, since both stores are sized and placed by it.
 */
#include "engine/nav/NavMeshBuilder.h"

#include <fmt/format.h>
#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Layers a tile may have (floors above one another); more are left out.
constexpr int kMaxLayersPerTile = 8;
constexpr int kMaxObstacles = 256;
constexpr float kMaxSimplificationError = 1.3f;
// Polygon references give 14 bits at most to the tile.
constexpr double kMaxTileLayers = 1 << 14;
// A tile's side with its border, in voxels; the border is the agent's radius and 3 more.
constexpr int kMinTileVoxels = 8;
constexpr int kMaxTileVoxels = 255;
constexpr int kTileBorderVoxels = 3;
// (255 - 8) / 2 is 123, and less 3 it is 120. At that radius the border is 123 voxels on each
// side, which leaves 9 for the tile itself, still above the least of 8.
constexpr int kMaxRadiusVoxels = (kMaxTileVoxels - kMinTileVoxels) / 2 - kTileBorderVoxels;
// Recast keeps heights in a tile's layers in 8 bits: voxels are half as
// high as they are wide, or higher for an agent taller (or climbing higher)
// than fits.
constexpr double kMaxAgentVoxels = kMaxTileVoxels - 1;

// One overload for each Recast type, so that the early returns in AddTile free whatever was
// allocated up to then.
struct HeightfieldDeleter {
  void operator()(rcHeightfield* h) const { rcFreeHeightField(h); }
  void operator()(rcCompactHeightfield* h) const { rcFreeCompactHeightfield(h); }
  void operator()(rcHeightfieldLayerSet* h) const { rcFreeHeightfieldLayerSet(h); }
};
template <typename T>
using HeightfieldPtr = std::unique_ptr<T, HeightfieldDeleter>;

}  // namespace

// Every length below becomes a whole count of voxels in an int, so each is
// bounded in floating point before it is converted.
std::string NavMeshBuilder::CheckSettings(const NavMeshBuildSettings& s) {
  // Infinity is above 0 too, hence the separate test for finite values.
  auto positive = [](float v) { return std::isfinite(v) && v > 0; };
  if (!positive(s.agentRadius) || !positive(s.agentHeight) || !positive(s.voxelSize))
    return "the agent's radius and height and the voxel size must be above 0";
  if (!std::isfinite(s.agentClimb) || s.agentClimb < 0) return "the agent's climb must not be negative";
  if (!std::isfinite(s.agentSlope) || s.agentSlope <= 0 || s.agentSlope >= 90)
    return "the agent's slope must lie between 0 and 90 degrees";
  const double radiusVoxels = std::ceil(double{s.agentRadius} / s.voxelSize);
  if (radiusVoxels > kMaxRadiusVoxels)
    return fmt::format("the agent's radius must be at most {} voxels (of the voxel size)", kMaxRadiusVoxels);
  if (s.tileSize < kMinTileVoxels) return fmt::format("the tile size must be at least {} voxels", kMinTileVoxels);
  return "";
}

namespace {

// The grid the whole mesh shares: Recast's per-tile configuration, tile
// counts and where the grid starts.
struct Grid {
  rcConfig cfg{};
  int tilesX = 0, tilesZ = 0;
  float bmin[3], bmax[3];
};

// Needs at least one vertex, finite coordinates and settings that passed CheckSettings. A result
// with tilesX at 0 means that the mesh would need too many tiles.
Grid MakeGrid(const NavMeshGeometry& geometry, const NavMeshBuildSettings& s) {
  Grid g;
  rcCalcBounds(&geometry.vertices[0].x, static_cast<int>(geometry.vertices.size()), g.bmin, g.bmax);
  rcConfig& c = g.cfg;
  c.cs = s.voxelSize;
  // At voxel size 0.05 an agent 20 high would span 800 voxels of 0.025; 20 / 254 makes them about
  // 0.079 high instead, so that its height fits.
  c.ch = static_cast<float>(std::max(s.voxelSize / 2.0, std::max(s.agentHeight, s.agentClimb) / kMaxAgentVoxels));
  c.walkableSlopeAngle = s.agentSlope;
  // Height and radius round up and climb rounds down, so the voxel agent is never smaller or more
  // able than the real one. With the default settings a voxel is about 0.083 high: the height
  // takes 24 voxels, the climb of 0.4 takes 4 (4.8 rounded down) and the radius 3.
  c.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / c.ch));
  c.walkableClimb = static_cast<int>(std::floor(s.agentClimb / c.ch));
  c.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / c.cs));
  c.maxSimplificationError = kMaxSimplificationError;
  c.minRegionArea = 8 * 8;
  c.mergeRegionArea = 20 * 20;
  c.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  c.borderSize = c.walkableRadius + kTileBorderVoxels;
  // A tile with its border stays within a layer's 255 voxels; within that,
  // a tile is made larger than asked where it would be narrower than its
  // border (it would voxelise mostly border) or the mesh would hold too many.
  const int largest = kMaxTileVoxels - 2 * c.borderSize;
  // Counted in double, since a very wide mesh could pass the range of an int before the limit is
  // tested.
  double tilesX = 0, tilesZ = 0;
  // At most 16384 / 8 = 2048 columns fit. A mesh of 1000 by 1000 units with voxels of 1/6 needs 94
  // by 94 tiles of 64 voxels, so the size grows to 134, where 45 by 45 = 2025 fit. The inner min
  // keeps clamp's low bound from passing its high one: a radius of 120 voxels has a border of 123
  // but leaves only 9 for the tile.
  for (c.tileSize = std::clamp(s.tileSize, std::min(c.borderSize, largest), largest);; ++c.tileSize) {
    const double tileWorld = double(c.tileSize) * c.cs;
    tilesX = std::max(1.0, std::ceil((g.bmax[0] - g.bmin[0]) / tileWorld));
    tilesZ = std::max(1.0, std::ceil((g.bmax[2] - g.bmin[2]) / tileWorld));
    if (tilesX * tilesZ * kMaxLayersPerTile <= kMaxTileLayers) break;
    if (c.tileSize >= largest) return g;  // too many even so: tilesX stays 0
  }
  c.width = c.tileSize + c.borderSize * 2;
  c.height = c.width;
  g.tilesX = static_cast<int>(tilesX);
  g.tilesZ = static_cast<int>(tilesZ);
  return g;
}

// Must pass before MakeGrid, where a bound that is not finite would spoil the tile counts and
// their conversion to int.
bool AllFinite(const std::vector<Vector3>& vertices) {
  for (const Vector3& v : vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return false;
  return true;
}

// The cache takes the agent's measures in world units, not the voxel counts of the grid, and a
// tile's size without its border. The tile limit cannot overflow, as MakeGrid holds it to 16384.
dtTileCacheParams CacheParams(const Grid& g, const NavMeshBuildSettings& s) {
  dtTileCacheParams p{};
  dtVcopy(p.orig, g.bmin);
  p.cs = g.cfg.cs;
  p.ch = g.cfg.ch;
  p.width = g.cfg.tileSize;
  p.height = g.cfg.tileSize;
  p.walkableHeight = s.agentHeight;
  p.walkableRadius = s.agentRadius;
  p.walkableClimb = s.agentClimb;
  p.maxSimplificationError = kMaxSimplificationError;
  p.maxTiles = g.tilesX * g.tilesZ * kMaxLayersPerTile;
  p.maxObstacles = kMaxObstacles;
  return p;
}

// Polygon references share 22 bits between the tile and the polygon index.
dtNavMeshParams MeshParams(const Grid& g) {
  const unsigned layers = static_cast<unsigned>(g.tilesX * g.tilesZ * kMaxLayersPerTile);
  // 10 by 10 tiles make 800 layers, rounded up to 1024: 10 bits for the tile, which leaves 12 bits
  // or 4096 polygons in each. At the full 14 bits a tile still has room for 256.
  const int tileBits = std::min(static_cast<int>(dtIlog2(dtNextPow2(layers))), 14);
  dtNavMeshParams p{};
  dtVcopy(p.orig, g.bmin);
  p.tileWidth = g.cfg.tileSize * g.cfg.cs;
  p.tileHeight = g.cfg.tileSize * g.cfg.cs;
  p.maxTiles = 1 << tileBits;
  p.maxPolys = 1 << (22 - tileBits);
  return p;
}

// Voxelises the triangles that reach into one tile (with its border) and
// adds the tile's walkable layers to the cache.
class TileRasterizer {
 public:
  // Finds the bounds of each triangle once, so that AddTile can pass over distant ones without
  // reading their vertices. The geometry and the grid are held by reference and must outlive the
  // rasterizer.
  TileRasterizer(const NavMeshGeometry& geometry, const Grid& grid) : geometry_(geometry), grid_(grid) {
    const size_t count = geometry.triangles.size() / 3;
    triMin_.resize(count);
    triMax_.resize(count);
    for (size_t t = 0; t < count; ++t) {
      Vector3 lo(INFINITY), hi(-INFINITY);
      for (int k = 0; k < 3; ++k) {
        const Vector3& v = geometry.vertices[geometry.triangles[t * 3 + k]];
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
      }
      triMin_[t] = {lo.x, lo.z};
      triMax_[t] = {hi.x, hi.z};
    }
  }

  // True also when the tile has nothing to add. After a failure, layers of this tile that were
  // added earlier stay in the cache.
  bool AddTile(int tx, int tz, dtTileCache& cache, dtTileCacheCompressor& store) {
    rcConfig cfg = grid_.cfg;
    rcVcopy(cfg.bmin, grid_.bmin);
    rcVcopy(cfg.bmax, grid_.bmax);
    const float tileWorld = cfg.tileSize * cfg.cs;
    const float border = cfg.borderSize * cfg.cs;
    // The border lets erosion and filtering see the geometry across the tile's edge, so
    // neighbouring tiles agree there. With the default settings tile 1 spans 10.67 to 21.33 from
    // the grid's start, and is voxelised from 9.67 to 22.33. Height keeps the bounds of the whole
    // mesh.
    cfg.bmin[0] = grid_.bmin[0] + tx * tileWorld - border;
    cfg.bmin[2] = grid_.bmin[2] + tz * tileWorld - border;
    cfg.bmax[0] = grid_.bmin[0] + (tx + 1) * tileWorld + border;
    cfg.bmax[2] = grid_.bmin[2] + (tz + 1) * tileWorld + border;

    tris_.clear();
    for (size_t t = 0; t < triMin_.size(); ++t) {
      // The stored bounds are two-dimensional, so their y is the world's z and is compared with
      // index 2.
      if (triMax_[t].x < cfg.bmin[0] || triMin_[t].x > cfg.bmax[0] || triMax_[t].y < cfg.bmin[2] ||
          triMin_[t].y > cfg.bmax[2])
        continue;
      for (int k = 0; k < 3; ++k) tris_.push_back(geometry_.triangles[t * 3 + k]);
    }
    if (tris_.empty()) return true;
    const int ntris = static_cast<int>(tris_.size() / 3);
    // Recast reads the vertices as a flat run of floats, so Vector3 must stay three packed floats.
    const float* verts = &geometry_.vertices[0].x;
    const int nverts = static_cast<int>(geometry_.vertices.size());

    HeightfieldPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx_, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
      return false;
    // Marking sets only the triangles that are flat enough, so the buffer must be zeroed or marks
    // from the tile before would remain.
    triAreas_.assign(ntris, 0);
    rcMarkWalkableTriangles(&ctx_, cfg.walkableSlopeAngle, verts, nverts, tris_.data(), ntris, triAreas_.data());
    if (!rcRasterizeTriangles(&ctx_, verts, nverts, tris_.data(), triAreas_.data(), ntris, *solid, cfg.walkableClimb))
      return false;
    // This filter makes low steps walkable again, so it must run before the next two, or it could
    // bring back spans they had ruled out.
    rcFilterLowHangingWalkableObstacles(&ctx_, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx_, cfg.walkableHeight, *solid);

    HeightfieldPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx_, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf)) return false;
    // Shrinks the floor by the agent's radius, so a path planned for the agent's centre keeps its
    // body clear of walls and edges.
    if (!rcErodeWalkableArea(&ctx_, cfg.walkableRadius, *chf)) return false;
    HeightfieldPtr<rcHeightfieldLayerSet> layers(rcAllocHeightfieldLayerSet());
    if (!layers || !rcBuildHeightfieldLayers(&ctx_, *chf, cfg.borderSize, cfg.walkableHeight, *layers)) return false;

    // CacheParams makes room for just this many layers in each column, so the rest are not added.
    for (int i = 0; i < std::min(layers->nlayers, kMaxLayersPerTile); ++i) {
      const rcHeightfieldLayer& layer = layers->layers[i];
      dtTileCacheLayerHeader header{};
      header.magic = DT_TILECACHE_MAGIC;
      header.version = DT_TILECACHE_VERSION;
      header.tx = tx;
      header.ty = tz;
      header.tlayer = i;
      dtVcopy(header.bmin, layer.bmin);
      dtVcopy(header.bmax, layer.bmax);
      // Layers come without the border, so they are tileSize voxels wide: at most 247, as the
      // border is at least 4. That fits a byte.
      header.width = static_cast<unsigned char>(layer.width);
      header.height = static_cast<unsigned char>(layer.height);
      header.minx = static_cast<unsigned char>(layer.minx);
      header.maxx = static_cast<unsigned char>(layer.maxx);
      header.miny = static_cast<unsigned char>(layer.miny);
      header.maxy = static_cast<unsigned char>(layer.maxy);
      header.hmin = static_cast<unsigned short>(layer.hmin);
      header.hmax = static_cast<unsigned short>(layer.hmax);
      unsigned char* data = nullptr;
      int size = 0;
      if (dtStatusFailed(dtBuildTileCacheLayer(&store, &header, layer.heights, layer.areas, layer.cons, &data, &size)))
        return false;
      // With this flag the cache takes over the data once the call succeeds; after a failure it is
      // still ours to free.
      if (dtStatusFailed(cache.addTile(data, size, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
        dtFree(data);
        return false;
      }
    }
    return true;
  }

 private:
  const NavMeshGeometry& geometry_;
  const Grid& grid_;
  rcContext ctx_{false};
  std::vector<Vector2> triMin_, triMax_;  // x and z bounds of each triangle
  std::vector<int> tris_;
  std::vector<unsigned char> triAreas_;
};

}  // namespace

// Each check runs only while no problem has been found, because the later ones lean on the
// earlier: MakeGrid divides by the voxel size and reads the first vertex. The first problem is the
// one logged.
std::unique_ptr<NavMeshData> NavMeshBuilder::Build(const NavMeshGeometry& geometry,
                                                   const NavMeshBuildSettings& settings, std::string_view owner) {
  std::string problem = CheckSettings(settings);
  if (problem.empty() && geometry.empty()) problem = "it has no walkable geometry";
  // Placed by a transform that is not finite.
  if (problem.empty() && !AllFinite(geometry.vertices)) problem = "a coordinate of its geometry is not finite";
  const Grid grid = problem.empty() ? MakeGrid(geometry, settings) : Grid{};
  if (problem.empty() && grid.tilesX == 0) problem = "it spans more tiles than a mesh holds; make voxels larger";
  auto data = std::make_unique<NavMeshData>(settings);
  if (problem.empty() && !data->Init(CacheParams(grid, settings), MeshParams(grid)))
    problem = "Detour could not make room for its tiles";
  if (!problem.empty()) {
    Log::Error("no navigation mesh for '{}': {}", owner, problem);
    return nullptr;
  }
  TileRasterizer rasterizer(geometry, grid);
  for (int tz = 0; tz < grid.tilesZ; ++tz) {
    for (int tx = 0; tx < grid.tilesX; ++tx) {
      if (!rasterizer.AddTile(tx, tz, *data->tileCache_, data->store_)) {
        Log::Error("navigation tile {},{} of '{}' could not be built", tx, tz, owner);
        // The mesh is still returned without this tile, but the flag keeps NavMeshCache from
        // storing it.
        data->complete_ = false;
      }
      data->tileCache_->buildNavMeshTilesAt(tx, tz, data->navMesh_);
    }
  }
  // Tiles can all build without error and yet hold no polygons, for instance when every slope is
  // too steep or every floor narrower than the agent.
  if (data->polygonCount() == 0) {
    Log::Error("no navigation mesh for '{}': none of its geometry is walkable by its agent", owner);
    return nullptr;
  }
  return data;
}

}  // namespace engine
