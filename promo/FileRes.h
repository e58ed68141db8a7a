#pragma once
// One media file of an ad: where it is downloaded from and where it lies in
// the media cache (MoreGameManager::moreGamePath()). The cache name is the
// ad's hash followed by the extension of the URL, so ads that share a hash
// and extension share the file. Cached files are never checked; the
// cache's quota (MoreGameCache) deletes the oldest that no ad names.
#include <string>
#include <string_view>

class FileRes {
 public:
  // Throws std::invalid_argument when the cache name would not stay in the
  // cache folder (see CacheName and MoreGameRules::IsSafeFileName).
  FileRes(std::string url, std::string_view hash);

  // hash + the URL's text from its last "." with no "/" after it (a query
  // part included); no extension when there is no such dot or it ends the URL.
  static std::string CacheName(std::string_view url, std::string_view hash);

  // A regular file of the cache (a link or any other kind is not).
  bool Exist() const;

  std::string url;
  // Its path in the data folder ("MoreGame/<cache name>"), through which it is
  // checked, read and written; and the full path, for messages. Both empty
  // when there is no cache folder.
  std::string file;
  std::string diskPath;
};
