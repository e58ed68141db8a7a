#pragma once
// The size bounds of the media cache folder (MoreGameManager::moreGamePath()).
#include <cstdint>
#include <string>
#include <vector>

class MoreGameMaterial;

class MoreGameCache {
 public:
  // The bytes of the material's files already in the cache, each file once.
  static uint64_t BytesPresent(const MoreGameMaterial& material);
  // Deletes the oldest cache files, never those in use (paths in the data
  // folder, as FileRes::file), until the cache holds at most
  // MoreGameRules::kMaxCacheBytes. The part files of downloads under way
  // count, but are left alone.
  static void Trim(const std::vector<std::string>& inUse);
  // At the client's start no download of the run is under way: every part
  // file there was left by a run killed mid-download, and is deleted.
  static void RemoveStaleParts();
};
