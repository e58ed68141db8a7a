#include "promo/MoreGameCache.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameMaterial.h"
#include "promo/MoreGameRules.h"

namespace fs = std::filesystem;

uint64_t MoreGameCache::BytesPresent(const MoreGameMaterial& material) {
  std::set<std::string> counted;
  uint64_t bytes = 0;
  for (const FileRes* file : material.Files()) {
    std::error_code ec;
    const uintmax_t size = fs::file_size(file->diskPath, ec);
    if (!ec && counted.insert(file->diskPath).second) bytes += size;
  }
  return bytes;
}

void MoreGameCache::Trim(const std::vector<std::string>& inUse) {
  struct Entry {
    fs::file_time_type written;
    uint64_t bytes;
    fs::path path;
  };
  const std::set<fs::path> kept(inUse.begin(), inUse.end());
  std::vector<Entry> evictable;
  uint64_t total = 0;
  const std::optional<std::string> folder = MoreGameManager::moreGamePath();
  if (!folder) return;
  std::error_code ec;
  for (fs::directory_iterator it(*folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryError;
    // A link is neither counted nor followed; only files of the cache itself are.
    if (!fs::is_regular_file(it->symlink_status(entryError))) continue;
    // The part file of a download under way.
    if (it->path().filename().string().find(".part-") != std::string::npos) continue;
    const uint64_t bytes = it->file_size(entryError);
    const fs::file_time_type written = it->last_write_time(entryError);
    if (entryError) continue;
    total += bytes;
    if (!kept.contains(it->path())) evictable.push_back({written, bytes, it->path()});
  }
  if (total <= MoreGameRules::kMaxCacheBytes) return;
  std::sort(evictable.begin(), evictable.end(), [](const Entry& a, const Entry& b) { return a.written < b.written; });
  int removed = 0;
  for (const Entry& entry : evictable) {
    if (total <= MoreGameRules::kMaxCacheBytes) break;
    std::error_code removeError;
    if (fs::remove(entry.path, removeError)) {
      total -= entry.bytes;
      ++removed;
    }
  }
  engine::Log::Info("the promotion media cache dropped its {} oldest files to stay within {} MiB", removed,
                    MoreGameRules::kMaxCacheBytes >> 20);
}
