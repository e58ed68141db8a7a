/*
 * Derives a media file's cache name and paths from its URL and hash at construction; Exist then
 * looks the file up by its path in the data folder.
 */
#include "promo/FileRes.h"

#include <stdexcept>

#include "engine/platform/FileStore.h"
#include "engine/platform/PersistentStorage.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameRules.h"

FileRes::FileRes(std::string url_, std::string_view hash) : url(std::move(url_)) {
  // Reads the member, as the parameter has been moved from.
  const std::string name = CacheName(url, hash);
  if (!MoreGameRules::IsSafeFileName(name))
    throw std::invalid_argument("a media cache name that leaves the cache folder");
  // With no cache folder the file has no place: it is never there, nor fetched.
  if (const std::optional<std::string> folder = MoreGameManager::moreGamePath()) {
    file = std::string(MoreGameManager::kCacheFolder) + "/" + name;
    diskPath = *folder + name;
  }
}

std::string FileRes::CacheName(std::string_view url, std::string_view hash) {
  const size_t dot = url.rfind('.');
  // "clip.mp4?x=1" gives ".mp4?x=1"; "v1.2/clip" gives none, since a "/" follows its last dot.
  const bool hasExtension =
      dot != std::string_view::npos && dot + 1 < url.size() && url.find('/', dot) == std::string_view::npos;
  return std::string(hash) + (hasExtension ? std::string(url.substr(dot)) : std::string());
}

bool FileRes::Exist() const {
  return !file.empty() && engine::PersistentStorage::Current().files().FileSize(file).has_value();
}
