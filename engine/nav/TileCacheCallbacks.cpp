/*
 * Passes tile layers through DetourTileCache as plain copies, and gives the polygons of a rebuilt
 * tile their areas and flags.
 */
#include "engine/nav/TileCacheCallbacks.h"

#include <recastnavigation/DetourNavMeshBuilder.h>

#include <cstring>

namespace engine {

int TileCacheStore::maxCompressedSize(int bufferSize) { return bufferSize; }

dtStatus TileCacheStore::compress(const unsigned char* buffer, int bufferSize, unsigned char* compressed,
                                  int maxCompressedSize, int* compressedSize) {
  // Checked before the copy, so a buffer that is too small is left untouched and the caller gets a
  // failure status.
  if (bufferSize > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(compressed, buffer, bufferSize);
  *compressedSize = bufferSize;
  return DT_SUCCESS;
}

dtStatus TileCacheStore::decompress(const unsigned char* compressed, int compressedSize, unsigned char* buffer,
                                    int maxBufferSize, int* bufferSize) {
  if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
  std::memcpy(buffer, compressed, compressedSize);
  *bufferSize = compressedSize;
  return DT_SUCCESS;
}

void TileCacheAreas::process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) {
  for (int i = 0; i < params->polyCount; ++i) {
    // This must come before the flag is computed: area 0 then gives flag 1, area 3 gives 8, and
    // areas from 16 up have no bit in the 16-bit flags and get 0.
    if (polyAreas[i] == DT_TILECACHE_WALKABLE_AREA) polyAreas[i] = 0;
    polyFlags[i] = polyAreas[i] < 16 ? static_cast<unsigned short>(1u << polyAreas[i]) : 0;
  }
}

}  // namespace engine
