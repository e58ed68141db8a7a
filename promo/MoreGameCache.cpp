/*
 * Measures and bounds the media files in the cache folder. Trim runs at setup and after a finished
 * download, and evicts by age until the folder fits its limit. RemoveStaleParts has to run before
 * the first download of a run, since it cannot tell a live part file from an abandoned one.
 */
#include "promo/MoreGameCache.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/PersistentStorage.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameMaterial.h"
#include "promo/MoreGameRules.h"

uint64_t MoreGameCache::BytesPresent(const MoreGameMaterial& material) {
  const engine::FileStore& files = engine::PersistentStorage::Current().files();
  std::set<std::string> counted;
  uint64_t bytes = 0;
  for (const FileRes* file : material.Files()) {
    // Two entries may name the same file; insert reports the second one as already counted.
    if (file->file.empty() || !counted.insert(file->file).second) continue;
    // Only a regular file of the cache counts; a link is never followed.
    if (const std::optional<uint64_t> size = files.FileSize(file->file)) bytes += *size;
  }
  return bytes;
}

void MoreGameCache::Trim(const std::vector<std::string>& inUse) {
  if (!MoreGameManager::moreGamePath()) return;
  // Listed and deleted through the folder held open, so a link swapped in
  // for the folder meanwhile leads nowhere.
  const engine::StoreFolder folder = engine::PersistentStorage::Current().files().Folder(MoreGameManager::kCacheFolder);
  if (!folder) return;
  // The paths in use start at the data folder, while the listing gives bare names, so the folder
  // prefix is cut off before the two are compared. Paths outside the cache are ignored.
  const std::string prefix = std::string(MoreGameManager::kCacheFolder) + "/";
  std::set<std::string> kept;
  for (const std::string& file : inUse)
    if (file.starts_with(prefix)) kept.insert(file.substr(prefix.size()));
  std::vector<engine::StoreEntry> evictable;
  uint64_t total = 0;
  for (engine::StoreEntry& entry : folder.List()) {
    // Added before the skip below, so files in use and part files take up room although they
    // cannot be evicted. The total can therefore stay over the limit.
    total += entry.bytes;
    if (kept.contains(entry.name) || engine::HttpRequest::IsPartName(entry.name)) continue;
    evictable.push_back(std::move(entry));
  }
  if (total <= MoreGameRules::kMaxCacheBytes) return;
  // Oldest write first. With a limit of 100 and files of 60, 50 and 30 in that order, removing the
  // first brings 140 down to 80 and the loop stops.
  std::sort(evictable.begin(), evictable.end(), [](const engine::StoreEntry& a, const engine::StoreEntry& b) {
    return a.writtenNanoseconds < b.writtenNanoseconds;
  });
  int removed = 0;
  for (const engine::StoreEntry& entry : evictable) {
    if (total <= MoreGameRules::kMaxCacheBytes) break;
    // Only a deletion that succeeded lowers the total; otherwise the next oldest file is tried.
    if (folder.DeleteFile(entry.name)) {
      total -= entry.bytes;
      ++removed;
    }
  }
  engine::Log::Info("the promotion media cache dropped its {} oldest files to stay within {} MiB", removed,
                    MoreGameRules::kMaxCacheBytes >> 20);
}

void MoreGameCache::RemoveStaleParts() {
  // Never made here: a data folder without a cache has no parts.
  const engine::StoreFolder folder = engine::PersistentStorage::Current().files().Folder(MoreGameManager::kCacheFolder);
  if (!folder) return;
  int removed = 0;
  uint64_t bytes = 0;
  for (const engine::StoreEntry& entry : folder.List())
    if (engine::HttpRequest::IsPartName(entry.name) && folder.DeleteFile(entry.name)) {
      // Counted after DeleteFile has succeeded, so the log tells what is really gone.
      ++removed;
      bytes += entry.bytes;
    }
  if (removed > 0)
    engine::Log::Info("the promotion media cache removed {} part files ({} bytes) of downloads a stop cut short",
                      removed, bytes);
}
