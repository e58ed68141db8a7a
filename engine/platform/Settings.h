#pragma once
// Settings of the build or the run that stay out of the code: server
// addresses, service keys, the desktop edition's defaults. They come from a
// settings file (a JSON object; nested objects give dotted keys, so
// {"remoteConfig": {"host": ...}} is "remoteConfig.host") and from
// command-line overrides "key=value", which win. A key declared for the
// command line only (a hook for tests) is refused from a file: a file is
// kept and shared, and would turn the hook on for every run that reads it.
//
// Values may be secrets: nothing here logs a value, only the names of
// missing keys and why a file was refused.
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace engine {

class Settings {
 public:
  enum class Source { AnyFile, CommandLineOnly };
  // Names a key the program reads and what it is for, beside the code that
  // reads it; the desktop edition lists these and refuses others on its
  // command line. Returns true, for use in a static initialiser.
  static bool Declare(std::string key, std::string purpose, Source source = Source::AnyFile);
  // Every declared key with its purpose, sorted.
  static const std::map<std::string, std::string, std::less<>>& declared();
  static bool commandLineOnly(std::string_view key);

  // Adds the file's settings over those held. False (with the reason logged:
  // the line and column of a syntax error) when it cannot be read, is not a
  // JSON object or sets a key of the command line only; nothing is taken then.
  // Only a regular file of at most kMostFileBytes is read.
  static bool LoadFile(const std::filesystem::path& path);
  static constexpr std::uint64_t kMostFileBytes = 1 << 20;
  // "key=value"; false (with an error naming the key) for text without "=",
  // with an empty key, or with a value that is not UTF-8 text. A file's
  // values are UTF-8 already: the JSON parser refuses anything else.
  static bool ApplyOverride(std::string_view assignment);
  static void Set(std::string key, std::string value);

  static std::optional<std::string> Get(std::string_view key);
  static std::string Get(std::string_view key, std::string_view fallback);
  // The value, or none with a warning naming the key (once per key).
  static std::optional<std::string> Require(std::string_view key);

  static void Clear();

 private:
  static std::map<std::string, std::string, std::less<>> sValues;
  static std::set<std::string, std::less<>> sReportedMissing;
  static const bool kResetRegistered;
};

}  // namespace engine
