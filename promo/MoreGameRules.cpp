/*
 * Stateless checks on text received from the service. The URL checks first refuse spaces and
 * control characters, then look at the scheme; the id and file name checks test length and
 * characters.
 */
#include "promo/MoreGameRules.h"

#include <algorithm>
#include <cctype>

#include "engine/platform/Url.h"

namespace {

bool StartsNoCase(std::string_view text, std::string_view prefix) {
  return text.size() > prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
         });
}

// The cast matters: a byte above 127 can be a negative char, which std::iscntrl must not be given.
bool IsControl(char c) { return std::iscntrl(static_cast<unsigned char>(c)) != 0; }

// No whitespace or control characters anywhere, so a URL cannot smuggle a second line or argument.
bool Clean(std::string_view url) {
  return std::none_of(url.begin(), url.end(), [](char c) { return IsControl(c) || c == ' '; });
}

}  // namespace

bool MoreGameRules::IsServiceUrl(std::string_view url) { return Clean(url) && engine::IsSecureOrLoopbackUrl(url); }

bool MoreGameRules::IsMediaUrl(std::string_view url) { return Clean(url) && engine::IsSecureOrLoopbackUrl(url); }

bool MoreGameRules::IsPackageUrl(std::string_view url) { return Clean(url) && engine::IsSecureOrLoopbackUrl(url); }

bool MoreGameRules::IsClickUrl(std::string_view url) {
  return Clean(url) && (StartsNoCase(url, "https://") || StartsNoCase(url, "http://") || StartsNoCase(url, "market://"));
}

// Needs at least two dot-separated parts, each starting with a letter: "com.maker.game" passes,
// while "game", "com..game" and "com.2048" fail.
bool MoreGameRules::IsStoreId(std::string_view id) {
  if (id.empty() || id.size() > 255) return false;
  size_t parts = 0;
  size_t start = 0;
  // The "<=" gives a trailing dot one more round: in "com.maker." start reaches 10, the size, and
  // the empty part is refused. Without a trailing dot, the last part ends at the size and start
  // moves one past it, which ends the loop.
  while (start <= id.size()) {
    const size_t dot = std::min(id.find('.', start), id.size());
    const std::string_view part = id.substr(start, dot - start);
    if (part.empty() || !std::isalpha(static_cast<unsigned char>(part.front()))) return false;
    if (!std::all_of(part.begin(), part.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }))
      return false;
    ++parts;
    start = dot + 1;
  }
  return parts >= 2;
}

bool MoreGameRules::IsSafeFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  return std::none_of(name.begin(), name.end(), [](char c) { return c == '/' || c == '\\' || IsControl(c); });
}

std::string MoreGameRules::ForLog(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}
