#pragma once
// What DetourTileCache asks of its owner: how tile layers are stored and what
// a rebuilt tile's polygons mean.
#include <recastnavigation/DetourTileCache.h>
#include <recastnavigation/DetourTileCacheBuilder.h>

namespace engine {

// Layers are kept as they are: levels are small, and a copy is faster to
// rebuild from than a decompression.
struct TileCacheStore final : dtTileCacheCompressor {
  int maxCompressedSize(int bufferSize) override;
  dtStatus compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed, int maxCompressedSize,
                    int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer, int maxBufferSize,
                      int* bufferSize) override;
};

// Every walkable polygon is of area 0, whose bit in an area mask is 1.
struct TileCacheAreas final : dtTileCacheMeshProcess {
  void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override;
};

}  // namespace engine
