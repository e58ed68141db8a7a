#pragma once
// What the client accepts from the promotion service before it fetches,
// opens, installs or logs anything the service named.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class MoreGameRules {
 public:
  // What the client keeps, so a service that names too much cannot fill the
  // memory, the preferences store or the disk. Beyond these it warns and
  // refuses the rest.
  static constexpr size_t kMaxSites = 4;
  static constexpr size_t kMaxSiteNameBytes = 128;
  // One ad object as JSON text, received or stored.
  static constexpr size_t kMaxAdBytes = size_t{64} << 10;
  // The stored ad buffer: every site's ad, with room for the names and escapes.
  static constexpr size_t kMaxBufferBytes = 2 * kMaxSites * kMaxAdBytes;
  static constexpr size_t kMaxImages = 8;
  // All the media files of one ad together.
  static constexpr uint64_t kMaxAdMediaBytes = uint64_t{64} << 20;
  // The media cache: room for every site's ad; older files go first.
  static constexpr uint64_t kMaxCacheBytes = kMaxSites * kMaxAdMediaBytes;

  // The service itself: https (plain http only to the loopback host).
  static bool IsServiceUrl(std::string_view url);
  // Media files: https (plain http only to the loopback host).
  static bool IsMediaUrl(std::string_view url);
  // Packages: https (plain http only to the loopback host).
  static bool IsPackageUrl(std::string_view url);
  // What a click opens: http, https or the store's own scheme.
  static bool IsClickUrl(std::string_view url);
  // A store page id: a package name such as "com.maker.game".
  static bool IsStoreId(std::string_view id);
  // A file name that stays in its folder: not empty, not "." or "..", at most
  // 255 bytes, no separator, NUL or control character.
  static bool IsSafeFileName(std::string_view name);
  // Service text for a log line, its line breaks escaped so it cannot forge lines.
  static std::string ForLog(std::string_view text);
};
