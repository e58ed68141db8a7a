/*
 * Keeps the values in one static JSON object, with a StoredNumbers helper beside it through which
 * the numeric getters pass what they find. The two must move together: each setter, delete, clear
 * or load also makes the helper forget the keys concerned. Code that writes sJsonRoot directly
 * skips that step.
 */
#include "shell/TovPlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/platform/StoredNumbers.h"

nlohmann::json TovPlayerPrefs::sJsonRoot = nlohmann::json::object();

namespace {
// Only the initializer matters: it registers Clear as a process reset. It stands below sJsonRoot,
// so the object is constructed before the hook is registered.
[[maybe_unused]] const bool kReset = engine::Engine::AddProcessReset([] { TovPlayerPrefs::Clear(); });

// Created on first use, so it is ready even for a call made during static initialization.
engine::StoredNumbers& Numbers() {
  static engine::StoredNumbers numbers("player preferences");
  return numbers;
}

}  // namespace

float TovPlayerPrefs::GetFloat(const std::string& key, float defaultValue, const engine::ValueRange<float>& range) {
  const auto it = sJsonRoot.find(key);
  // Presence and number are kept apart, so Hold can tell an absent key from a value of the wrong
  // kind.
  engine::StoredNumber found{it != sJsonRoot.end(), std::nullopt};
  if (found.present && it->is_number_float()) found.number = engine::FiniteFloat(*it);
  return Numbers().Hold(key, found, defaultValue, range);
}

int TovPlayerPrefs::GetInt(const std::string& key, int defaultValue, const engine::ValueRange<int>& range) {
  const auto it = sJsonRoot.find(key);
  engine::StoredNumber found{it != sJsonRoot.end(), std::nullopt};
  if (found.present && it->is_number_integer()) {
    const long long v = it->get<long long>();
    // Compared while still 64 bits wide: 3000000000 leaves the number unset instead of being cut
    // to 32 bits.
    if (v >= INT32_MIN && v <= INT32_MAX) found.number = static_cast<double>(v);
  }
  return Numbers().Hold(key, found, defaultValue, range);
}

std::string TovPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = sJsonRoot.find(key);
  return it != sJsonRoot.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void TovPlayerPrefs::SetFloat(const std::string& key, float value) {
  sJsonRoot[key] = static_cast<double>(value);
  Numbers().Forget(key);
}
void TovPlayerPrefs::SetInt(const std::string& key, int value) {
  sJsonRoot[key] = value;
  Numbers().Forget(key);
}
void TovPlayerPrefs::SetString(const std::string& key, const std::string& value) {
  sJsonRoot[key] = value;
  Numbers().Forget(key);
}
bool TovPlayerPrefs::HasKey(const std::string& key) { return sJsonRoot.contains(key); }
void TovPlayerPrefs::DeleteKey(const std::string& key) {
  sJsonRoot.erase(key);
  Numbers().Forget(key);
}
void TovPlayerPrefs::Clear() {
  sJsonRoot = nlohmann::json::object();
  Numbers().ForgetAll();
}
std::string TovPlayerPrefs::ToJson() { return sJsonRoot.dump(); }

void TovPlayerPrefs::Serialize(const std::string& json) {
  std::optional<nlohmann::json> parsed = engine::ParseJson(json, false);
  // A failed parse becomes an empty object, so old values do not survive a bad text.
  Serialize(parsed ? *parsed : nlohmann::json::object());
}

void TovPlayerPrefs::Serialize(const nlohmann::json& jsonData) {
  // The root must stay an object, because access by string key throws on an array or a plain
  // value.
  sJsonRoot = jsonData.is_object() ? jsonData : nlohmann::json::object();
  Numbers().ForgetAll();
}
