/*
 * Keeps settings as texts in one process-wide map, which JSON files and key=value overrides fill
 * and the getters read. A file is read, parsed, flattened to dotted keys and checked before
 * anything from it is stored. The last write to a key stays, so an override wins over a file only
 * when it is applied after that file. Declared keys live in separate tables that Clear leaves
 * alone.
 */
#include "engine/platform/Settings.h"

#include "engine/core/Engine.h"
#include "engine/core/FileRead.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonInput.h"

namespace engine {

std::map<std::string, std::string, std::less<>> Settings::sValues;
std::set<std::string, std::less<>> Settings::sReportedMissing;
const bool Settings::kResetRegistered = Engine::AddProcessReset([] { Clear(); });

namespace {

std::map<std::string, std::string, std::less<>>& Declared() {
  // Declarations are made by static initialisers: this outlives any order of them.
  static std::map<std::string, std::string, std::less<>> declared;
  return declared;
}

std::set<std::string, std::less<>>& CommandLineKeys() {
  static std::set<std::string, std::less<>> keys;
  return keys;
}

// Leaves become texts: strings as they stand, numbers and booleans as JSON writes them.
void Flatten(const Json& node, const std::string& prefix, std::map<std::string, std::string, std::less<>>& out) {
  if (node.is_object()) {
    // {"a": {"b": 1}} gives "a.b" = "1". An array is kept whole as its JSON text, and an empty
    // object leaves no entry.
    for (const auto& [key, value] : node.items()) Flatten(value, prefix.empty() ? key : prefix + "." + key, out);
    return;
  }
  if (prefix.empty()) return;
  out[prefix] = node.is_string() ? node.get<std::string>() : node.dump();
}

// Values reach JSON (analytics events, requests), which holds UTF-8 text only.
bool IsUtf8(const std::string& text) {
  // Building the value checks nothing; it is dump that throws on invalid UTF-8.
  try {
    (void)Json(text).dump();
    return true;
  } catch (const Json::type_error&) {
    return false;
  }
}

}  // namespace

bool Settings::Declare(std::string key, std::string purpose, Source source) {
  // The key is copied here, before the next line moves it away. Declaring it again replaces the
  // purpose but never lifts this mark.
  if (source == Source::CommandLineOnly) CommandLineKeys().insert(key);
  Declared()[std::move(key)] = std::move(purpose);
  return true;
}

const std::map<std::string, std::string, std::less<>>& Settings::declared() { return Declared(); }

bool Settings::commandLineOnly(std::string_view key) { return CommandLineKeys().contains(key); }

bool Settings::LoadFile(const std::filesystem::path& path) {
  const FileRead file = ReadFileWithin(path, kMostFileBytes);
  if (file.tooLarge) {
    Log::Error("settings file '{}' holds more than {} bytes, more than any settings need", path.string(),
               kMostFileBytes);
    return false;
  }
  if (!file.bytes) {
    Log::Error("settings file '{}' cannot be read: {}", path.string(), file.problem);
    return false;
  }
  // The parser's message could quote part of a value, so only where it failed is logged.
  const JsonInput parsed = ParseJsonInput(*file.bytes, {.allowComments = true});
  const std::optional<Json>& document = parsed.value;
  if (!document) {
    Log::Error("settings file '{}' is not valid JSON{}", path.string(),
               parsed.position.empty() ? ": " + parsed.error : " at " + parsed.position);
    return false;
  }
  if (!document->is_object()) {
    Log::Error("settings file '{}' is not a JSON object", path.string());
    return false;
  }
  // Gathered apart from sValues, so a refused key further down leaves the held settings untouched.
  std::map<std::string, std::string, std::less<>> read;
  Flatten(*document, "", read);
  for (const auto& [key, value] : read)
    if (commandLineOnly(key)) {
      Log::Error("settings file '{}' sets '{}', which is taken only from the command line (--set), never from a "
                 "settings file",
                 path.string(), key);
      return false;
    }
  for (auto& [key, value] : read) sValues[key] = std::move(value);
  return true;
}

bool Settings::ApplyOverride(std::string_view assignment) {
  // Only the first '=' splits: "a=b=c" sets "a" to "b=c", and "a=" stores an empty text.
  const size_t equals = assignment.find('=');
  if (equals == std::string_view::npos || equals == 0) {
    Log::Error("setting override without a key: expected key=value");
    return false;
  }
  std::string key(assignment.substr(0, equals));
  std::string value(assignment.substr(equals + 1));
  if (!IsUtf8(value)) {
    Log::Error("setting '{}' refused: its value is not UTF-8 text", key);
    return false;
  }
  Set(std::move(key), std::move(value));
  return true;
}

// Stores without the UTF-8 check of ApplyOverride or the command-line check of LoadFile.
void Settings::Set(std::string key, std::string value) { sValues[std::move(key)] = std::move(value); }

std::optional<std::string> Settings::Get(std::string_view key) {
  const auto found = sValues.find(key);
  if (found == sValues.end()) return std::nullopt;
  return found->second;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) {
  // The fallback stands in only for an absent key; a stored empty text is returned as it is.
  return Get(key).value_or(std::string(fallback));
}

std::optional<std::string> Settings::Require(std::string_view key) {
  std::optional<std::string> value = Get(key);
  // A warned key stays noted until Clear, even if it is set in between.
  if (!value && !sReportedMissing.contains(key)) {
    sReportedMissing.emplace(key);
    Log::Warning("setting '{}' is missing", key);
  }
  return value;
}

// Declarations stay, since the static initialisers that make them run only once in a process.
void Settings::Clear() {
  sValues.clear();
  sReportedMissing.clear();
}

}  // namespace engine
