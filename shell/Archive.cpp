#include "shell/Archive.h"

#include "engine/core/Engine.h"
#include "engine/platform/Prefs.h"

using engine::Prefs;

IArchive* Archive::archiveInterface = nullptr;

namespace {
[[maybe_unused]] const bool kReset = engine::Engine::AddProcessReset([] { Archive::archiveInterface = nullptr; });
}  // namespace

float Archive::GetFloat(const std::string& key) { return archiveInterface ? archiveInterface->GetFloat(key) : Prefs::GetFloat(key); }
float Archive::GetFloat(const std::string& key, float defaultValue) {
  return archiveInterface ? archiveInterface->GetFloat(key, defaultValue) : Prefs::GetFloat(key, defaultValue);
}
int Archive::GetInt(const std::string& key) { return archiveInterface ? archiveInterface->GetInt(key) : Prefs::GetInt(key); }
int Archive::GetInt(const std::string& key, int defaultValue) {
  return archiveInterface ? archiveInterface->GetInt(key, defaultValue) : Prefs::GetInt(key, defaultValue);
}
bool Archive::GetBool(const std::string& key) { return archiveInterface ? archiveInterface->GetBool(key) : Prefs::GetInt(key) == 1; }
bool Archive::GetBool(const std::string& key, bool defaultValue) {
  return archiveInterface ? archiveInterface->GetBool(key, defaultValue) : Prefs::GetInt(key, defaultValue ? 1 : 0) == 1;
}
std::string Archive::GetString(const std::string& key) {
  return archiveInterface ? archiveInterface->GetString(key) : Prefs::GetString(key);
}
std::string Archive::GetString(const std::string& key, const std::string& defaultValue) {
  return archiveInterface ? archiveInterface->GetString(key, defaultValue) : Prefs::GetString(key, defaultValue);
}
void Archive::SetFloat(const std::string& key, float value) {
  archiveInterface ? archiveInterface->SetFloat(key, value) : Prefs::SetFloat(key, value);
}
void Archive::SetInt(const std::string& key, int value) {
  archiveInterface ? archiveInterface->SetInt(key, value) : Prefs::SetInt(key, value);
}
void Archive::SetString(const std::string& key, const std::string& value) {
  archiveInterface ? archiveInterface->SetString(key, value) : Prefs::SetString(key, value);
}
void Archive::SetBool(const std::string& key, bool value) {
  archiveInterface ? archiveInterface->SetBool(key, value) : Prefs::SetInt(key, value ? 1 : 0);
}
void Archive::DeleteAll() { archiveInterface ? archiveInterface->DeleteAll() : Prefs::DeleteAll(); }
void Archive::DeleteKey(const std::string& key) { archiveInterface ? archiveInterface->DeleteKey(key) : Prefs::DeleteKey(key); }
bool Archive::HasKey(const std::string& key) { return archiveInterface ? archiveInterface->HasKey(key) : Prefs::HasKey(key); }
void Archive::Save() { archiveInterface ? archiveInterface->Save() : Prefs::Save(); }
