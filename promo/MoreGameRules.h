#pragma once
// What the client accepts from the promotion service before it fetches,
// opens, installs or logs anything the service named.
#include <string>
#include <string_view>

class MoreGameRules {
 public:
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
