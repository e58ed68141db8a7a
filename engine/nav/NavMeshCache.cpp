/*
 * Hands out navigation meshes, building one only when none is kept for the same geometry and
 * settings. A build is looked up by hash and then by full comparison; a hit is rebuilt from its
 * stored tile bytes, and a miss goes to NavMeshBuilder and is captured before the caller gets it.
 * Entries stand in order of use, and Keep drops them from the back to hold the budget. Callers own
 * the mesh they get, apart from the stored bytes, so carving it leaves the entry as it was.
 */
#include "engine/nav/NavMeshCache.h"

#include <recastnavigation/DetourAlloc.h>

#include <cstring>
#include <functional>
#include <string_view>

#include "engine/nav/NavMeshBuilder.h"

namespace engine {

namespace {

template <typename T>
std::string_view Bytes(const std::vector<T>& items) {
  return {reinterpret_cast<const char*>(items.data()), items.size() * sizeof(T)};
}

template <typename T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
  // Compares bits, not numbers: 0 and -0 differ here, which costs at most an extra build.
  return Bytes(a) == Bytes(b);
}

size_t Hash(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) {
  const std::hash<std::string_view> hash;
  size_t h = hash(Bytes(geometry.vertices));
  h = h * 31 + hash(Bytes(geometry.triangles));
  // The settings are hashed as raw bytes, which works while the struct has no padding; a field
  // that brings some in would make equal settings hash differently.
  return h * 31 + hash(std::string_view(reinterpret_cast<const char*>(&settings), sizeof settings));
}

// Detour frees what it is given with dtFree.
unsigned char* DetourCopy(const std::vector<unsigned char>& blob) {
  auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(blob.size()), DT_ALLOC_PERM));
  if (data) std::memcpy(data, blob.data(), blob.size());
  return data;
}

}  // namespace

// The hash only skips entries cheaply. Two inputs may share one, so a match is settled by
// comparing everything.
std::list<NavMeshCache::Entry>::const_iterator NavMeshCache::Find(size_t hash, const NavMeshGeometry& geometry,
                                                                 const NavMeshBuildSettings& settings) const {
  for (auto it = entries_.begin(); it != entries_.end(); ++it)
    if (it->hash == hash && it->settings == settings && SameBytes(it->geometry.vertices, geometry.vertices) &&
        SameBytes(it->geometry.triangles, geometry.triangles))
      return it;
  return entries_.end();
}

bool NavMeshCache::Holds(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings) const {
  return Find(Hash(geometry, settings), geometry, settings) != entries_.end();
}

std::unique_ptr<NavMeshData> NavMeshCache::Build(const NavMeshGeometry& geometry,
                                                 const NavMeshBuildSettings& settings, std::string_view owner) {
  const size_t hash = Hash(geometry, settings);
  if (auto it = Find(hash, geometry, settings); it != entries_.end()) {
    // Splicing relinks the entry without copying it, and puts the one just found at the front.
    entries_.splice(entries_.begin(), entries_, it);
    // Detour may have no room for the copy; a fresh build says why.
    if (auto copy = Copy(entries_.front())) return copy;
  }
  auto data = NavMeshBuilder::Build(geometry, settings, owner);
  // When a copy failed, the entry is still in the list; asking Holds again keeps it from being
  // stored twice.
  if (data && data->complete_ && !Holds(geometry, settings)) Keep(Capture(hash, geometry, *data));
  return data;
}

NavMeshCache::Entry NavMeshCache::Capture(size_t hash, const NavMeshGeometry& geometry, const NavMeshData& data) {
  Entry entry;
  entry.hash = hash;
  entry.geometry = geometry;
  entry.settings = data.settings_;
  entry.cacheParams = *data.tileCache_->getParams();
  entry.meshParams = *data.navMesh_->getParams();
  entry.bytes = Bytes(geometry.vertices).size() + Bytes(geometry.triangles).size();
  // A fresh build fills the slots from the first on.
  for (int i = 0; i < data.tileCache_->getTileCount(); ++i) {
    const dtCompressedTile* tile = data.tileCache_->getTile(i);
    // A slot without a header holds no tile.
    if (!tile->header) continue;
    entry.cacheTiles.emplace_back(tile->data, tile->data + tile->dataSize);
    entry.bytes += static_cast<size_t>(tile->dataSize);
  }
  const dtNavMesh& mesh = *data.navMesh_;
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (!tile->header) continue;
    entry.meshTiles.emplace_back(tile->data, tile->data + tile->dataSize);
    entry.bytes += static_cast<size_t>(tile->dataSize);
  }
  return entry;
}

// Fills a new mesh with both kinds of tile, so neither voxels nor polygons are computed again. On
// a failure part way, the unfinished mesh is freed with its pointer.
std::unique_ptr<NavMeshData> NavMeshCache::Copy(const Entry& entry) {
  auto data = std::make_unique<NavMeshData>(entry.settings);
  if (!data->Init(entry.cacheParams, entry.meshParams)) return nullptr;
  for (const Blob& blob : entry.cacheTiles) {
    unsigned char* tile = DetourCopy(blob);
    if (!tile) return nullptr;
    if (dtStatusFailed(data->tileCache_->addTile(tile, static_cast<int>(blob.size()), DT_COMPRESSEDTILE_FREE_DATA,
                                                 nullptr))) {
      dtFree(tile);
      return nullptr;
    }
  }
  for (const Blob& blob : entry.meshTiles) {
    unsigned char* tile = DetourCopy(blob);
    if (!tile) return nullptr;
    if (dtStatusFailed(data->navMesh_->addTile(tile, static_cast<int>(blob.size()), DT_TILE_FREE_DATA, 0, nullptr))) {
      dtFree(tile);
      return nullptr;
    }
  }
  return data;
}

void NavMeshCache::Keep(Entry entry) {
  // An entry larger than the whole budget would push out all the others and then itself.
  if (entry.bytes > budget_) return;
  bytes_ += entry.bytes;
  entries_.push_front(std::move(entry));
  // With a budget of 32, and 10 and 20 held, the 20 at the back, adding 8 makes 38; dropping the
  // back leaves 18. The new entry fits by itself, so it stays.
  while (bytes_ > budget_) {
    bytes_ -= entries_.back().bytes;
    entries_.pop_back();
  }
}

}  // namespace engine
