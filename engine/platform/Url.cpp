/*
 * Escapes text for use in a URL, and judges a URL by its scheme and host text alone, with no
 * lookup of names.
 */
#include "engine/platform/Url.h"

#include <algorithm>
#include <cctype>

namespace engine {

std::string EscapeUrlComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    // A plain char may be negative from 0x80 up, which isalnum does not accept and which would
    // index kHex out of bounds. The byte 0xE9 becomes "%E9".
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
  return out;
}

bool IsSecureOrLoopbackUrl(std::string_view url) {
  auto startsWithNoCase = [&url](std::string_view prefix) {
    return url.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), url.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  if (startsWithNoCase("https://")) return url.size() > 8;
  if (!startsWithNoCase("http://")) return false;
  const std::string_view rest = url.substr(7);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  for (const std::string_view loopback : {"127.0.0.1", "localhost", "[::1]"}) {
    if (host == loopback) return true;
    // A port may follow, digits only (so "127.0.0.1:1@elsewhere" is refused).
    if (host.size() > loopback.size() + 1 && host.starts_with(loopback) && host[loopback.size()] == ':' &&
        std::all_of(host.begin() + static_cast<std::ptrdiff_t>(loopback.size()) + 1, host.end(),
                    [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
      return true;
  }
  return false;
}

}  // namespace engine
