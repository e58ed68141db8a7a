#include "shell/TovPlayerPrefs.h"

#include "engine/core/Engine.h"
#include "engine/core/Json.h"

nlohmann::json TovPlayerPrefs::sJsonRoot = nlohmann::json::object();

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddProcessReset([] { TovPlayerPrefs::Clear(); });
}  // namespace

float TovPlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
  auto it = sJsonRoot.find(key);
  if (it == sJsonRoot.end() || !it->is_number_float()) return defaultValue;
  return engine::FiniteFloat(*it).value_or(defaultValue);
}

int TovPlayerPrefs::GetInt(const std::string& key, int defaultValue) {
  auto it = sJsonRoot.find(key);
  if (it == sJsonRoot.end() || !it->is_number_integer()) return defaultValue;
  const long long v = it->get<long long>();
  return v < INT32_MIN || v > INT32_MAX ? defaultValue : static_cast<int>(v);
}

std::string TovPlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  auto it = sJsonRoot.find(key);
  return it != sJsonRoot.end() && it->is_string() ? it->get<std::string>() : defaultValue;
}

void TovPlayerPrefs::SetFloat(const std::string& key, float value) { sJsonRoot[key] = static_cast<double>(value); }
void TovPlayerPrefs::SetInt(const std::string& key, int value) { sJsonRoot[key] = value; }
void TovPlayerPrefs::SetString(const std::string& key, const std::string& value) { sJsonRoot[key] = value; }
bool TovPlayerPrefs::HasKey(const std::string& key) { return sJsonRoot.contains(key); }
void TovPlayerPrefs::DeleteKey(const std::string& key) { sJsonRoot.erase(key); }
void TovPlayerPrefs::Clear() { sJsonRoot = nlohmann::json::object(); }
std::string TovPlayerPrefs::ToJson() { return sJsonRoot.dump(); }

void TovPlayerPrefs::Serialize(const std::string& json) {
  std::optional<nlohmann::json> parsed = engine::ParseJson(json, false);
  Serialize(parsed ? *parsed : nlohmann::json::object());
}

void TovPlayerPrefs::Serialize(const nlohmann::json& jsonData) {
  sJsonRoot = jsonData.is_object() ? jsonData : nlohmann::json::object();
}
